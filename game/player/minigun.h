// minigun.h -- the rotary gun: barrels spin up with a servo whine, and rounds leave at a fixed interval.
#pragma once

#include "game/player/genericShooter.h"

namespace game {

class minigun : public genericShooter {
    FPS_COMPONENT(minigun, genericShooter)
public:
    engine::Ref<engine::GameObject> barrels;
    engine::Ref<engine::AudioSource> servoSource;
    // Barrel spin in degrees per second while firing, and the current spin.
    float spinspeed = 1080;
    float wantedspeed = 0;
    float barrelspeed = 0;
    // Servo pitch while firing / idle, and how fast the pitch follows.
    float firepitch = 1.4f;
    float idlepitch = 0.8f;
    float wantedpitch = 0.8f;
    float pitchspeed = 2;
    // Seconds between rounds and the game time of the next one.
    float shotinterval = 0.06f;
    float nextshot = 0;
    int ammoToReload = 0;

    void update() override;
    void fire() override;

protected:
    void refill() override;
};

}  // namespace game
