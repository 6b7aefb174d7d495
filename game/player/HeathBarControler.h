// HeathBarControler.h -- a floating health bar over a character: its fill follows the character's health and it
// turns to face the player.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class HealthScript;

class HeathBarControler : public engine::Component {
    FPS_COMPONENT(HeathBarControler, engine::Component)
public:
    engine::Ref<engine::GameObject> healthCanvas;
    engine::Ref<engine::Image> healthBar;
    // The character's health at start: a full bar.
    float maxHealth = 0;

    void start() override;
    void update() override;

private:
    engine::Ref<HealthScript> health_;
    engine::Ref<engine::GameObject> player_;
};

}  // namespace game
