// AdsManager.h -- the game's one contact with the advertising service: keeps a rewarded video loaded, shows it,
// and hands its completion to the screen that asked for it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace platform {
class AdsService;
struct AdEvent;
}  // namespace platform

namespace game {

class AdsManager : public engine::Component {
    FPS_COMPONENT(AdsManager, engine::Component)
public:
    // The service's main-menu placement, where rewarded videos are checked and shown.
    static constexpr const char* kMainMenuPlacement = "1";

    static engine::Ref<AdsManager> Instance;
    engine::Ref<engine::GameObject> calling_obj;

    void start() override;
    void onDestroy() override;

    void ShowRewardVideo(engine::GameObject* obj);
    void onRewardedVideoCompleted();
    void onRewardedVideoAdShown();
    void onRewardedVideoAdFailToShow();

private:
    // The service when the world has one; it may come into being after this manager started.
    platform::AdsService* service();
    void subscribe(platform::AdsService& ads);
    void onEvent(const platform::AdEvent& e);
    // Only compared with the current service, never followed: it may have been replaced since.
    const platform::AdsService* subscribed_ = nullptr;
    int listenerId_ = 0;
};

}  // namespace game
