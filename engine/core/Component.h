// Component.h -- base class of every behaviour attached to an object, with its lifecycle hooks.
#pragma once

#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class GameObject;
class World;
class Sequence;
class Collider;
struct Collision;

// Declares the reflection members of a component class. Put it first in the class body;
// define `reflect` in the class's source file and register there with FPS_REGISTER.
#define FPS_COMPONENT(Class, Base)                                            \
public:                                                                       \
    using Super = Base;                                                       \
    static const ::engine::TypeInfo& staticType();                            \
    const ::engine::TypeInfo& typeInfo() const override { return staticType(); } \
    static void reflect(::engine::TypeBuilder<Class>& t);                    \
                                                                              \
private:

// Registers a component type under its class name; use once, in the class's source file, in its namespace.
#define FPS_REGISTER(Class)                                                                          \
    const ::engine::TypeInfo& Class::staticType() {                                                  \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::instance().registerType<Class>(#Class); \
        return info;                                                                                 \
    }                                                                                                \
    namespace {                                                                                      \
    [[maybe_unused]] const ::engine::TypeInfo& fps_registered_##Class = Class::staticType();         \
    }

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    static const TypeInfo& staticType();
    virtual const TypeInfo& typeInfo() const { return staticType(); }

    GameObject* gameObject() const { return object_; }
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Set when removal has been requested; the component goes at the end of the frame.
    bool isDestroyed() const { return destroyed_; }

    // ---- lifecycle hooks, in the order the engine calls them ------------------------------------------------
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    // The contact that began with onCollisionEnter has ended (the other party may be gone already).
    virtual void onCollisionExit(const Collision&) {}

    // ---- timed sequences (owned by this component, stopped when its object is switched off or removed) -------
    // Runs `seq` up to its first wait, then on the engine's timer. Returns an id for stopSequence.
    std::uint64_t startSequence(Sequence seq);
    void stopSequence(std::uint64_t id);
    void stopAllSequences();

    // ---- delayed calls of this component's own operations, by name, in game time ---------------------------
    void invoke(std::string_view operation, float delaySeconds);
    void invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

    // ---- convenience ---------------------------------------------------------------------------------------
    template <class T>
    T* getComponent() const;
    template <class T>
    bool is() const {
        return typeInfo().isA(T::staticType());
    }

private:
    friend class GameObject;
    friend class World;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    // Lifecycle bookkeeping, owned by the world.
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool pendingStart_ = false;
    bool destroyed_ = false;
    int hookSlot_[3] = {-1, -1, -1};
};

template <class T>
const TypeInfo& TypeRegistry::registerType(const char* name) {
    static_assert(std::is_base_of_v<Component, T>, "only components register as types");
    const TypeInfo* base = nullptr;
    if constexpr (!std::is_same_v<T, Component>) base = &T::Super::staticType();
    TypeInfo& info = add(name, base);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.factory_ = []() -> Component* { return new T(); };
    }
    if constexpr (!std::is_same_v<T, Component>) {
        info.hooks_.update = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        info.hooks_.fixedUpdate = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
        info.hooks_.lateUpdate = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
        TypeBuilder<T> builder(info);
        T::reflect(builder);
    }
    return info;
}

}  // namespace engine
