// RewardedCashScreenScript.h -- the offer of extra coins for watching a rewarded video to the end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace game {

class RewardedCashScreenScript : public engine::Component {
    FPS_COMPONENT(RewardedCashScreenScript, engine::Component)
public:
    // The advertising service's default placement, where this offer checks for a ready video.
    static constexpr const char* kDefaultPlacement = "27";

    int sceneID = 0;
    engine::Ref<engine::Text> coinCashTM;
    int rewardedAmount = 2000;
    engine::Ref<engine::GameObject> btnNotAvailable;

    void onEnable() override;

    void BtnOnShowVideoClick();
    // Called by the ad manager once the video this offer asked for has been watched to the end.
    void onRewardedVideoCompleted();

private:
    void showNotAvailable(bool shown);
};

}  // namespace game
