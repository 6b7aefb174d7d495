// MMTutorialHandlerScript.h -- the main menu's side of the walk: the tutorial battle button at stage 0, the
// environment selection straight away at stage 1.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class MMTutorialHandlerScript : public engine::Component {
    FPS_COMPONENT(MMTutorialHandlerScript, engine::Component)
public:
    engine::Ref<engine::GameObject> btnBattleTutorial;
    engine::Ref<engine::GameObject> btnStore;
    engine::Ref<engine::GameObject> btnOrgBattle;
    engine::Ref<engine::GameObject> btnTutorialBattle;
    std::vector<engine::Ref<engine::GameObject>> MMScreen;
    std::vector<engine::Ref<engine::GameObject>> EnvSelectionScreen;

    void onEnable() override;
};

}  // namespace game
