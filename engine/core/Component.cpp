// Component.cpp -- enabling, sequences and delayed calls of one component.
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/core/World.h"

namespace engine {

// Passes a component's requests on to the world that runs it: switching on and off, sequences and
// delayed calls by name. Sequences are filed under the component's instance id, while delayed
// calls share the world's invokes_ list and are matched by target and operation. Queuing or
// cancelling a call needs a component already on an object in a world.
const TypeInfo& Component::staticType() {
    static const TypeInfo& info = TypeRegistry::instance().registerType<Component>("Component");
    return info;
}

World& Component::world() const { return *object_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is kept even when this returns early; the world is told only about a component
    // whose object is live and active.
    if (!object_ || !object_->isLive() || !object_->activeInHierarchy() || destroyed_) return;
    World& w = world();
    if (enabled)
        w.componentActivated(*this);
    else if (enabledCalled_)
        w.disableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

std::uint64_t Component::startSequence(Sequence seq) {
    // Only the object's active state is tested, not enabled_, so a disabled component on an active
    // object can still start a sequence.
    if (!object_ || !object_->activeInHierarchy() || destroyed_) {
        log().warning("Sequence not started: " + typeInfo().name() + " on " +
                      (object_ ? object_->name() : std::string("?")) + " is not active");
        return 0;
    }
    return world().sequences().start(instanceId(), std::move(seq));
}

void Component::stopSequence(std::uint64_t id) {
    if (object_ && object_->world()) world().sequences().stop(id);
}

void Component::stopAllSequences() {
    if (object_ && object_->world()) world().sequences().stopOwner(instanceId());
}

void Component::invoke(std::string_view operation, float delaySeconds) {
    invokeRepeating(operation, delaySeconds, 0);
}

void Component::invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
    World& w = world();
    // Due times are absolute game time: at time 10, a delay of 2 gives 12. Asking twice queues two
    // entries.
    w.invokes_.push_back({Ref<Component>(this), std::string(operation), w.clock().time() + delaySeconds,
                          repeatSeconds, false});
}

void Component::cancelInvoke(std::string_view operation) {
    // Flagging instead of erasing keeps the list's size and order; duplicates are all cancelled.
    for (auto& p : world().invokes_)
        if (p.target.get() == this && p.operation == operation) p.cancelled = true;
}

void Component::cancelInvoke() {
    for (auto& p : world().invokes_)
        if (p.target.get() == this) p.cancelled = true;
}

bool Component::isInvoking(std::string_view operation) const {
    for (auto& p : world().invokes_)
        if (p.target.get() == this && !p.cancelled && p.operation == operation) return true;
    return false;
}

}  // namespace engine
