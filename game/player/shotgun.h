// shotgun.h -- the pump gun: shells loaded one at a time, a pump stroke after each shot.
#pragma once

#include <string>

#include "game/player/genericShooter.h"

namespace game {

class shotgun : public genericShooter {
    FPS_COMPONENT(shotgun, genericShooter)
public:
    // Clips of myanimation: opening the loading port, one shell, closing it.
    std::string toreloadAnim;
    std::string reloadonceAnim;
    std::string reloadlastAnim;
    engine::AudioClipRef reloadonceSound;
    std::string pumpAnim;
    engine::AudioClipRef pumpSound;
    // The shell shown in the hand while loading.
    engine::Ref<engine::GameObject> handshell;
    int ammoToReload = 0;

    void fire() override;

protected:
    float reloadLength() override;
    void refill() override;

private:
    engine::Sequence pumpStroke();
    engine::Sequence loadShells(int shells);
};

}  // namespace game
