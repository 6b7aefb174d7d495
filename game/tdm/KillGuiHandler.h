// KillGuiHandler.h -- the kill feed: three rows of "killer - weapon - victim", the oldest overwritten first.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class KillGuiHandler : public engine::Component {
    FPS_COMPONENT(KillGuiHandler, engine::Component)
public:
    static constexpr int kSlots = 3;

    std::vector<engine::Ref<engine::GameObject>> killHolder;
    std::vector<engine::Ref<engine::Text>> killBy;
    std::vector<engine::Ref<engine::Text>> killPerson;
    std::vector<engine::Ref<engine::Image>> gunsVectorImage;
    // Weapon icon picture names to draw from.
    std::vector<std::string> gunsVector;

    // `gunID` is not read: the icon is drawn at random.
    void ShowKIllSlide(std::string killBy_, std::string killPerson_, int gunID);
};

}  // namespace game
