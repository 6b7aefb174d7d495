// knife.h -- the melee weapon: a random strike animation and sound per swing, the blow landing after a delay.
#pragma once

#include <string>
#include <vector>

#include "game/player/genericShooter.h"

namespace game {

class knife : public genericShooter {
    FPS_COMPONENT(knife, genericShooter)
public:
    std::vector<std::string> attackAnims;
    std::vector<engine::AudioClipRef> attackSounds;
    // Seconds from the start of a swing to the blow.
    float strikedelay = 0.2f;
    // Swings started; the blow of each lands strikedelay later.
    int strikes = 0;

    void fire() override;
    void reload() override;
    // A swing whose blow has not landed yet; it holds back the next one.
    bool striking() const { return pending_; }

protected:
    void handleEmpty(bool firePressed) override;

private:
    engine::Sequence strike(float delay);
    bool pending_ = false;
};

}  // namespace game
