// Services.h -- the world's platform stand-ins (ads, analytics, device) behind their interfaces, swappable in
// tests.
#pragma once

#include <memory>

#include "engine/core/World.h"
#include "platform/ads/AdsService.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/DeviceServices.h"

namespace platform {

class Services : public engine::System {
  public:
    static constexpr int kOrder = 950;
    // Local implementations: simulated ads, analytics to the default events file, the local device.
    explicit Services(engine::World& world);
    static Services& of(engine::World& world) { return world.system<Services>(); }

    AdsService& ads() { return *ads_; }
    Analytics& analytics() { return *analytics_; }
    DeviceServices& device() { return *device_; }
    void setAds(std::unique_ptr<AdsService> ads) { ads_ = std::move(ads); }
    void setAnalytics(std::unique_ptr<Analytics> analytics) { analytics_ = std::move(analytics); }
    void setDevice(std::unique_ptr<DeviceServices> device) { device_ = std::move(device); }

    // Ads deliver their events here, once a frame, from the real-time clock.
    void frameStep(float dt) override;

  private:
    std::unique_ptr<AdsService> ads_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<DeviceServices> device_;
};

}  // namespace platform
