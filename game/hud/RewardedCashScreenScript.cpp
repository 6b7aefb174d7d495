// RewardedCashScreenScript.cpp -- asks the ad manager for a video and pays its coins once it was watched.
#include "game/hud/RewardedCashScreenScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/CoinCountUp.h"
#include "platform/Services.h"

namespace game {

void RewardedCashScreenScript::reflect(engine::TypeBuilder<RewardedCashScreenScript>& t) {
    using R = RewardedCashScreenScript;
    t.field("sceneID", &R::sceneID)
        .field("coinCashTM", &R::coinCashTM)
        .field("rewardedAmount", &R::rewardedAmount)
        .field("btnNotAvailable", &R::btnNotAvailable)
        .op("BtnOnShowVideoClick", &R::BtnOnShowVideoClick)
        .op("onRewardedVideoCompleted", &R::onRewardedVideoCompleted);
}
FPS_REGISTER(RewardedCashScreenScript)

void RewardedCashScreenScript::onEnable() {
    // Only a present service that says "no video" earns the not-available button.
    auto* services = world().findSystem<platform::Services>();
    if (services) showNotAvailable(!services->ads().isRewardedVideoAvailable(kDefaultPlacement));
}

void RewardedCashScreenScript::showNotAvailable(bool shown) {
    // Hidden again once a video is ready, so a message from an earlier visit does not outlive it.
    if (btnNotAvailable) btnNotAvailable->setActive(shown);
}

void RewardedCashScreenScript::BtnOnShowVideoClick() {
    AdsManager* ads = AdsManager::Instance ? AdsManager::Instance.get() : world().findObjectOfType<AdsManager>();
    // A scene without the ad manager is a content fault; the button then does nothing.
    if (!ads) {
        engine::log().warning("RewardedCashScreenScript: no ad manager to show a video");
        return;
    }
    // Asked before the request: a video that starts playing no longer counts as available.
    auto* services = world().findSystem<platform::Services>();
    const bool ready = services && services->ads().isRewardedVideoAvailable(AdsManager::kMainMenuPlacement);
    ads->ShowRewardVideo(gameObject());
    // Nothing plays now (the manager asked for a load): tell the player instead of doing nothing.
    if (services) showNotAvailable(!ready);
}

void RewardedCashScreenScript::onRewardedVideoCompleted() {
    MMStatsHolder* msh =
        MMStatsHolder::Instance ? MMStatsHolder::Instance.get() : world().findObjectOfType<MMStatsHolder>();
    if (msh) {
        startSequence(msh->AddTotalCoins(rewardedAmount, coinCashTM));
        return;
    }
    // The player has watched the video: pay even in a scene started without the holder.
    engine::log().warning("RewardedCashScreenScript: no stats holder; paying the reward directly");
    startSequence(CoinCountUp::payAndCount(world(), rewardedAmount, coinCashTM, SoundHandlerScript::Insatnce));
}

}  // namespace game
