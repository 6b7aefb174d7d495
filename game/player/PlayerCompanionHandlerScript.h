// PlayerCompanionHandlerScript.h -- name and flag of a friendly bot, and its replacement when it goes.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class PlayerCompanionHandlerScript : public engine::Component {
    FPS_COMPONENT(PlayerCompanionHandlerScript, engine::Component)
public:
    int companionID = 0;
    engine::Ref<engine::Image> companionFlag;
    engine::Ref<engine::Text> companionName;

    void onDestroy() override;

    void ToSetCompanionName(std::string name);
    // `flagSprite` names the flag picture.
    void ToSetCompanionFlag(std::string flagSprite);
};

}  // namespace game
