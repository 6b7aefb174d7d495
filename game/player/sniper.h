// sniper.h -- the bolt-action rifle: a shell-ejection stroke after each shot and a top-up reload.
#pragma once

#include <string>

#include "game/player/genericShooter.h"

namespace game {

class sniper : public genericShooter {
    FPS_COMPONENT(sniper, genericShooter)
public:
    // Clip of myanimation played once the fire animation has finished; it holds back the next shot.
    std::string shellejectAnim;
    // Rounds the last reload moved from the reserve into the magazine.
    int ammoToReload = 0;

    void fire() override;

protected:
    void refill() override;

private:
    engine::Sequence ejectStroke();
};

}  // namespace game
