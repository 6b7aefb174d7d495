// ProfileScreenHandler.h -- the menu's profile screen: display name, avatar picture and the owned-weapon showcase.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class NameInputField;

class ProfileScreenHandler : public engine::Component {
    FPS_COMPONENT(ProfileScreenHandler, engine::Component)
public:
    engine::Ref<NameInputField> playerNameIF;
    engine::Ref<engine::Text> PlayerNameTag;
    engine::Ref<engine::Text> IFLengthCounter;
    engine::Ref<engine::GameObject> profileScreen;
    engine::Ref<engine::GameObject> avatarScreen;
    // Picture names, indexed by "playerIconID".
    std::vector<std::string> playerIcon;
    std::vector<engine::Ref<engine::GameObject>> isSelectedPlayerIcon;
    engine::Ref<engine::Image> mPlayerIcon;
    std::vector<std::string> weaponsTag;
    std::vector<engine::Ref<engine::Button>> weaponsButton;
    std::vector<engine::Ref<engine::GameObject>> weaponsLock;
    // Saved instead of a typed name that has nothing left once cleaned.
    std::string defaultName = "Soldier";

    void onEnable() override;
    void onDisable() override;

    void OnBtnPlayerIconClick(int iconID);
    void OnBtnMainPlayerIconClick();
    void OnBtnPlayerIconSureClick();
    void UpdateTextLength();
};

}  // namespace game
