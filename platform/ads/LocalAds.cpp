// LocalAds.cpp -- the simulated load, show and reward cycle.
#include "platform/ads/LocalAds.h"

#include <algorithm>

#include "engine/core/Clock.h"

namespace platform {

// Simulates rewarded videos with three flags and a time-ordered queue. A load becomes an available
// video after a delay; a show uses it up and queues its events, which update() later hands to the
// listeners. Nothing progresses unless update() keeps being called.
bool LocalAds::isRewardedVideoAvailable(std::string_view) const {
    return available_ && !showing_;
}

void LocalAds::loadRewardedVideo() {
    // A repeated request is ignored, so it cannot restart the delay of a load already under way.
    if (available_ || loading_ || showing_) return;
    loading_ = true;
    readyAt_ = clock_.realTime() + settings_.loadDelay;
    loadFrame_ = clock_.frameCount();
}

void LocalAds::schedule(double delay, AdEvent e, bool endsShow) {
    Pending p{clock_.realTime() + delay, clock_.frameCount(), std::move(e), endsShow};
    // Kept in time order, and in request order among equal times.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), p.at,
                               [](double t, const Pending& q) { return t < q.at; });
    pending_.insert(at, std::move(p));
}

void LocalAds::showRewardedVideo(std::string_view placement) {
    const std::string p(placement);
    AdEvent fail{AdEvent::Kind::FailedToShow, p, "", false};
    if (showing_) {
        fail.reason = "a video is already showing";
        // endsShow stays false here: this refusal must not end the video that is still playing.
        schedule(0, fail);
        return;
    }
    if (!available_) {
        fail.reason = "no video available";
        schedule(0, fail);
        return;
    }
    // Either way the loaded video is used up.
    available_ = false;
    schedule(0, {AdEvent::Kind::AvailabilityChanged, p, "", false});
    if (settings_.failToShow) {
        fail.reason = settings_.failReason;
        // showing_ was never set, but endsShow is still passed because it also triggers the
        // automatic reload once the failure is delivered.
        schedule(0, fail, true);
        return;
    }
    showing_ = true;
    schedule(0, {AdEvent::Kind::Shown, p, "", false});
    schedule(settings_.videoLength, {AdEvent::Kind::Completed, p, "", false});
    // Closed has the same time as Completed and follows it only because it is queued second. A
    // show at 10 s with a 5 s video queues events at 10, 10, 10, 15 and 15.
    schedule(settings_.videoLength, {AdEvent::Kind::Closed, p, "", false}, true);
}

void LocalAds::update() {
    const double now = clock_.realTime();
    const std::uint64_t frame = clock_.frameCount();
    // The small tolerance absorbs rounding in the clock sums, and the frame test makes even a zero
    // delay wait for a later frame.
    if (loading_ && now >= readyAt_ - 1e-9 && frame > loadFrame_) {
        loading_ = false;
        if (!settings_.failToLoad) {
            available_ = true;
            emit({AdEvent::Kind::AvailabilityChanged, "", "", true});
        }
    }
    // Each event comes out once its time and a frame after its request have come.
    while (!pending_.empty() && pending_.front().at <= now + 1e-9 && pending_.front().afterFrame < frame) {
        // The entry leaves the queue before its listeners run, since one of them may request
        // another show and insert into pending_.
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        if (p.endsShow) {
            showing_ = false;
            if (settings_.autoReload) loadRewardedVideo();
        }
        emit(p.event);
    }
}

}  // namespace platform
