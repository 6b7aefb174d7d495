// GrenadeHandlerScript.h -- the HUD grenade button: the level's grenade count, the lock and the cool-down fill.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class weaponselector;

class GrenadeHandlerScript : public engine::Component {
    FPS_COMPONENT(GrenadeHandlerScript, engine::Component)
public:
    // Grenades left in this level; replaced at start by the saved "haveGrenades".
    int grenadeCounter = 5;
    engine::Ref<engine::Button> btnGrenade;
    // Radial cool-down fill, 0..1.
    engine::Ref<engine::Image> filler;
    engine::Ref<engine::Text> grenadeCounterTM;
    // Shown over the button while it is locked.
    engine::Ref<engine::GameObject> grenadeBlocker;

    void start() override;
    void update() override;

    // One grenade from the level count; the drawn weapon makes the throw.
    void OnGrenadeClick();

    bool isLocked() const;

private:
    // `fromInput`: the "ThrowGrenade" button itself was pressed, and its own release makes the weapon throw.
    void use(bool fromInput);
    void lock();
    void unlock();
    void showCount();
    // Keeps the weapons from throwing while the button is locked, except the throw already paid for.
    void gateWeapon();
    engine::Ref<weaponselector> inventory_;
    // Frame of this button's own tap of "ThrowGrenade", whose press edge must not count as a second use.
    std::uint64_t ownTapFrame_ = 0;
    bool ownTap_ = false;
    bool coolingDown_ = false;
};

}  // namespace game
