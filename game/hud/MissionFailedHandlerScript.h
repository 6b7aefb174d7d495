// MissionFailedHandlerScript.h -- the mission failed screen: the same payout as a win, loss music, the ad offer.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
// Declares a component that reads the level's kill counts when enabled, pays coins for them and
// shows the result with an ad offer.
class Text;
}

namespace game {

class MMStatsHolder;
class SoundHandlerScript;

class MissionFailedHandlerScript : public engine::Component {
    FPS_COMPONENT(MissionFailedHandlerScript, engine::Component)
public:
    engine::Ref<engine::Text> headshotTM;
    engine::Ref<engine::Text> totalKillTM;
    engine::Ref<engine::Text> achievedCoinsTM;
    engine::Ref<engine::Text> timerTag;
    // Coins per kill and, below, per headshot; both are reflected fields, so these numbers are
    // just defaults.
    int killMultiplier = 400;
    int headshotMultiplier = 600;
    // Results of the last onEnable, overwritten there before the payout.
    int RewardedAmount = 0;
    int tKIlls = 0;
    int tHeadshot = 0;
    engine::Ref<engine::GameObject> adImg;
    engine::Ref<engine::GameObject> iconAd;
    engine::Ref<MMStatsHolder> mmData;
    engine::Ref<SoundHandlerScript> shs;
    // Hidden once the payout has been started; null entries are skipped.
    std::vector<engine::Ref<engine::GameObject>> objDisableOnStart;

    void awake() override;
    void onEnable() override;

    void AddTotalCoins(int amount);
};

}  // namespace game
