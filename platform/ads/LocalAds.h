// LocalAds.h -- a simulated rewarded-video mediation: timed loads and videos in real time, no network.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/ads/AdsService.h"

namespace engine {
class Clock;
}

namespace platform {

class LocalAds : public AdsService {
  public:
    struct Settings {
        // Real seconds from a load request to a video being available.
        double loadDelay = 2.0;
        // Real seconds a shown video plays before it completes.
        double videoLength = 5.0;
        // Loads never produce a video.
        bool failToLoad = false;
        // Every show fails with `failReason`.
        bool failToShow = false;
        std::string failReason = "forced failure";
        // Start loading the next video when one closes or fails, as mediation SDKs do.
        bool autoReload = true;
    };

    // Times come from the clock's real (unscaled) time: the game pauses while a video plays.
    explicit LocalAds(const engine::Clock& clock) : clock_(clock) {}

    Settings& settings() { return settings_; }
    bool isRewardedVideoAvailable(std::string_view placement) const override;
    void loadRewardedVideo() override;
    void showRewardedVideo(std::string_view placement) override;
    void update() override;
    bool isShowing() const { return showing_; }
    bool isLoading() const { return loading_; }

  private:
    struct Pending {
        double at;
        std::uint64_t afterFrame;
        AdEvent event;
        bool endsShow;
    };
    void schedule(double delay, AdEvent e, bool endsShow = false);

    const engine::Clock& clock_;
    Settings settings_;
    bool loading_ = false;
    double readyAt_ = 0;
    std::uint64_t loadFrame_ = 0;
    bool available_ = false;
    bool showing_ = false;
    std::deque<Pending> pending_;
};

}  // namespace platform
