// AppLifecycle.cpp -- delivery of lifecycle events to the components that subscribed.
#include "engine/core/AppLifecycle.h"

#include "engine/core/Component.h"

namespace engine {

void AppLifecycle::subscribe(Component& owner, Listener listener) {
    subscriptions_.push_back({Ref<Component>(&owner), std::move(listener)});
}

void AppLifecycle::post(AppEvent event) {
    if (event == AppEvent::FocusLost) focused_ = false;
    if (event == AppEvent::FocusGained) focused_ = true;
    std::erase_if(subscriptions_, [](const Subscription& s) { return !s.owner || s.owner->isDestroyed(); });
    // A listener may subscribe others (or load a scene); those hear the next event, not this one.
    const std::size_t count = subscriptions_.size();
    for (std::size_t i = 0; i < count && i < subscriptions_.size(); ++i) {
        Component* owner = subscriptions_[i].owner.get();
        if (owner && !owner->isDestroyed() && owner->isActiveAndEnabled()) {
            const Listener listener = subscriptions_[i].listener;
            listener(event);
        }
    }
}

}  // namespace engine
