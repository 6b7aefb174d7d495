// AdsManager.cpp -- rewarded-video housekeeping over the platform's advertising service.
#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/hud/RewardedCashScreenScript.h"
#include "platform/Services.h"

namespace game {

// Keeps a rewarded video requested and routes its outcome back to the object that asked for it.
// start publishes the manager through Instance and asks for the first load. Every later step
// reaches the platform through service(), which looks the service up anew and subscribes when it
// is not the one last subscribed to. Events arrive in onEvent and fan out to three handlers: shown
// and failed both request the next video, while completed goes to the screen found on calling_obj.
engine::Ref<AdsManager> AdsManager::Instance;

void AdsManager::reflect(engine::TypeBuilder<AdsManager>& t) {
    using A = AdsManager;
    t.staticField("Instance", &A::Instance)
        .field("calling_obj", &A::calling_obj)
        .op("ShowRewardVideo", &A::ShowRewardVideo)
        .op("onRewardedVideoCompleted", &A::onRewardedVideoCompleted)
        .op("onRewardedVideoAdShown", &A::onRewardedVideoAdShown)
        .op("onRewardedVideoAdFailToShow", &A::onRewardedVideoAdFailToShow);
}
FPS_REGISTER(AdsManager)

platform::AdsService* AdsManager::service() {
    auto* services = world().findSystem<platform::Services>();
    if (!services) return nullptr;
    platform::AdsService& ads = services->ads();
    // A service that appeared (or was swapped) after start still reports to us.
    if (subscribed_ != &ads) subscribe(ads);
    return &ads;
}

void AdsManager::subscribe(platform::AdsService& ads) {
    listenerId_ = ads.addListener([this](const platform::AdEvent& e) { onEvent(e); });
    // Recording the address is what keeps service() from adding a second listener on its next
    // call.
    subscribed_ = &ads;
}

void AdsManager::onEvent(const platform::AdEvent& e) {
    switch (e.kind) {
        case platform::AdEvent::Kind::Shown:
            onRewardedVideoAdShown();
            break;
        case platform::AdEvent::Kind::FailedToShow:
            onRewardedVideoAdFailToShow();
            break;
        case platform::AdEvent::Kind::Completed:
            onRewardedVideoCompleted();
            break;
        default:
            break;
    }
}

void AdsManager::start() {
    Instance = this;
    if (platform::AdsService* ads = service()) ads->loadRewardedVideo();
}

void AdsManager::onDestroy() {
    // The listener holds this manager: it must not outlive it.
    auto* services = world().findSystem<platform::Services>();
    // The listener id belongs to the service that issued it, so it is handed back only if that
    // service is still the current one.
    if (services && subscribed_ == &services->ads()) services->ads().removeListener(listenerId_);
    subscribed_ = nullptr;
}

void AdsManager::ShowRewardVideo(engine::GameObject* obj) {
    // Stored before the availability check, because completion is delivered later and finds its
    // receiver here; a newer request replaces the older caller.
    calling_obj = obj;
    platform::AdsService* ads = service();
    if (!ads) return;
    if (ads->isRewardedVideoAvailable(kMainMenuPlacement)) {
        ads->showRewardedVideo(kMainMenuPlacement);
        return;
    }
    // Nothing to show now: the player asks again once this one has loaded.
    ads->loadRewardedVideo();
}

void AdsManager::onRewardedVideoCompleted() {
    engine::GameObject* caller = calling_obj.get();
    if (!caller) return;
    if (auto* screen = caller->getComponent<RewardedCashScreenScript>()) screen->onRewardedVideoCompleted();
}

void AdsManager::onRewardedVideoAdShown() {
    if (platform::AdsService* ads = service()) ads->loadRewardedVideo();
}

void AdsManager::onRewardedVideoAdFailToShow() {
    if (platform::AdsService* ads = service()) ads->loadRewardedVideo();
}

}  // namespace game
