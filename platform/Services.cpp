// Services.cpp -- the default local stand-ins.
#include "platform/Services.h"

#include "platform/ads/LocalAds.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/device/LocalDevice.h"
#include "platform/net/CurlFetcher.h"

namespace platform {

// Creates a local implementation of every service up front, so the accessors have an object to
// return before a setter replaces it.
Services::Services(engine::World& world)
    : ads_(std::make_unique<LocalAds>(world.clock())),
      analytics_(std::make_unique<LocalAnalytics>(world.clock(), LocalAnalytics::defaultPath())),
      device_(std::make_unique<LocalDevice>()),
      http_(std::make_shared<CurlFetcher>()) {}

void Services::frameStep(float) {
    // The frame's dt is not passed on; LocalAds works out elapsed time from its own clock.
    ads_->update();
}

}  // namespace platform
