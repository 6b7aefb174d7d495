// Thumper.h -- the twin-barrel launcher: shots alternate between the left and right barrel, each with its magazine.
#pragma once

#include <string>

#include "game/player/genericShooter.h"

namespace game {

class Thumper : public genericShooter {
    FPS_COMPONENT(Thumper, genericShooter)
public:
    bool fireleft = false;
    engine::Ref<engine::GameObject> leftmuzzle;
    engine::Ref<engine::GameObject> rightmuzzle;
    // Magazine models, shown while their side still has rounds.
    engine::Ref<engine::GameObject> leftclip;
    engine::Ref<engine::GameObject> rightclip;
    // Used instead of reloadAnim / reloadSound when both sides have run dry.
    std::string reloadAnim2;
    engine::AudioClipRef reloadSound2;
    int ammoToReload = 0;

    void fire() override;
    void reload() override;
    void lateUpdate() override;

protected:
    void refill() override;
};

}  // namespace game
