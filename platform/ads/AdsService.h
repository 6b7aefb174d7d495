// AdsService.h -- rewarded-video advertising as the game sees it: availability, show, and events on later
// frames.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AdEvent {
    enum class Kind { AvailabilityChanged, Shown, FailedToShow, Completed, Closed };
    Kind kind = Kind::AvailabilityChanged;
    std::string placement;
    // FailedToShow: why.
    std::string reason;
    // AvailabilityChanged: the new availability.
    bool available = false;
};
std::string_view describe(AdEvent::Kind kind);

class AdsService {
  public:
    using Listener = std::function<void(const AdEvent&)>;
    virtual ~AdsService() = default;

    virtual bool isRewardedVideoAvailable(std::string_view placement) const = 0;
    virtual void loadRewardedVideo() = 0;
    // The outcome always arrives as events on a later frame, never inside this call: Shown then Completed and
    // Closed, or FailedToShow with a reason.
    virtual void showRewardedVideo(std::string_view placement) = 0;
    // Called once a frame by the services; delivers what has become due.
    virtual void update() = 0;

    int addListener(Listener listener);
    void removeListener(int id);

  protected:
    void emit(const AdEvent& e);

  private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace platform
