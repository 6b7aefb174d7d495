// ModeSelectionHandlerScript.h -- the mode picker of the menu: mission, team match or free-for-all.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class ModeSelectionHandlerScript : public engine::Component {
    FPS_COMPONENT(ModeSelectionHandlerScript, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> modeIsSelected;
    engine::Ref<engine::GameObject> modeSelectionT;

    void onEnable() override;
    void onDisable() override;

    void OnModeSelectWithID(int modeID);
    void ShowModeSelectionT();
};

}  // namespace game
