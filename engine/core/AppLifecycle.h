// AppLifecycle.h -- the application's lifecycle signal: focus lost and gained, pause and quit asked.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class Component;

enum class AppEvent {
    // The application went to the background (another window took the focus, a phone call came in).
    FocusLost,
    FocusGained,
    // The player asked to pause from outside the game's own buttons (a key, a phone's back button).
    PauseAsked,
    // The window is closing; the application stops after this frame.
    QuitAsked,
};

// The front end (or a test) posts what happens to the application; components subscribe to hear it. A
// subscriber hears an event only while it is active and enabled, and is forgotten once removed.
class AppLifecycle : public System {
public:
    static constexpr int kOrder = 50;
    using Listener = std::function<void(AppEvent)>;

    explicit AppLifecycle(World&) {}

    // `listener` is called for each event posted while `owner` is alive, active and enabled.
    void subscribe(Component& owner, Listener listener);
    // Delivers `event` at once to every live subscriber, in the order they subscribed.
    void post(AppEvent event);
    // False between a FocusLost and the next FocusGained.
    bool focused() const { return focused_; }

private:
    struct Subscription {
        Ref<Component> owner;
        Listener listener;
    };
    std::vector<Subscription> subscriptions_;
    bool focused_ = true;
};

}  // namespace engine
