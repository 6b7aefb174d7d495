// Services.h -- the world's platform stand-ins (ads, analytics, device) behind their interfaces, swappable in
// tests.
#pragma once

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "platform/ads/AdsService.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/DeviceServices.h"
#include "platform/net/HttpFetcher.h"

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
    // Fetches documents over HTTPS (libcurl); only ever called off the frame thread, which shares it so that a
    // fetch still under way may outlive the world.
    std::shared_ptr<HttpFetcher> http() const { return http_; }
    void setAds(std::unique_ptr<AdsService> ads) { ads_ = std::move(ads); }
    void setAnalytics(std::unique_ptr<Analytics> analytics) { analytics_ = std::move(analytics); }
    void setDevice(std::unique_ptr<DeviceServices> device) { device_ = std::move(device); }
    void setHttp(std::shared_ptr<HttpFetcher> http) { http_ = std::move(http); }
    // Where the rank boards are fetched from (the settings' "rankBoardUrl"); empty fetches nothing.
    const std::string& rankBoardUrl() const { return rankBoardUrl_; }
    void setRankBoardUrl(std::string url) { rankBoardUrl_ = std::move(url); }

    // Ads deliver their events here, once a frame, from the real-time clock.
    void frameStep(float dt) override;

  private:
    std::unique_ptr<AdsService> ads_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<DeviceServices> device_;
    std::shared_ptr<HttpFetcher> http_;
    std::string rankBoardUrl_;
};

}  // namespace platform
