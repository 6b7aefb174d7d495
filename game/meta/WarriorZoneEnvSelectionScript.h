// WarriorZoneEnvSelectionScript.h -- the free-for-all environment picker; a tap opens that environment's levels.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class WarriorZoneEnvSelectionScript : public engine::Component {
    FPS_COMPONENT(WarriorZoneEnvSelectionScript, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> highlighter;
    engine::Ref<engine::GameObject> levelSelection;

    void onEnable() override;
    void OnEnvClickByID(int envID);

private:
    void highlight(int envID);
};

}  // namespace game
