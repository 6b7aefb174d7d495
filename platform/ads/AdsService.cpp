// AdsService.cpp -- listener bookkeeping shared by every ads implementation.
#include "platform/ads/AdsService.h"

#include <algorithm>

namespace platform {

std::string_view describe(AdEvent::Kind kind) {
    switch (kind) {
        case AdEvent::Kind::AvailabilityChanged:
            return "availabilityChanged";
        case AdEvent::Kind::Shown:
            return "shown";
        case AdEvent::Kind::FailedToShow:
            return "failedToShow";
        case AdEvent::Kind::Completed:
            return "completed";
        case AdEvent::Kind::Closed:
            return "closed";
    }
    return "?";
}

int AdsService::addListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void AdsService::removeListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void AdsService::emit(const AdEvent& e) {
    // A listener may remove itself (a reward screen closing): call a snapshot.
    const auto snapshot = listeners_;
    for (const Entry& entry : snapshot) entry.listener(e);
}

}  // namespace platform
