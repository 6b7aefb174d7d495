// Object.h -- base of everything the scene holds, and Ref<T>, a handle that turns null when its target is removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class Object;

// Shared between an object and the handles to it; outlives the object while handles remain.
// Single-threaded by design (all game code runs on the main thread), so the count is not atomic.
struct LifeToken {
    Object* target = nullptr;
    std::uint32_t refs = 0;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    LifeToken* lifeToken() const { return token_; }
    // Unique within a process run, in creation order; used for stable ordering and hashing.
    std::uint64_t instanceId() const { return id_; }

private:
    LifeToken* token_;
    std::uint64_t id_;
};

// A non-owning handle. Reads as null once the target is removed, so game code can keep references to
// enemies, pickups or UI elements across their destruction exactly as a scene author expects.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    Ref(const Ref& o) : t_(o.t_) { acquire(); }
    Ref(Ref&& o) noexcept : t_(std::exchange(o.t_, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    ~Ref() { release(); }

    Ref& operator=(const Ref& o) {
        if (this != &o) {
            release();
            t_ = o.t_;
            acquire();
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            release();
            t_ = std::exchange(o.t_, nullptr);
        }
        return *this;
    }
    Ref& operator=(T* p) {
        reset(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        release();
        return *this;
    }

    T* get() const { return t_ && t_->target ? static_cast<T*>(t_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    void reset(T* p) {
        release();
        if (p) {
            t_ = static_cast<const Object*>(p)->lifeToken();
            acquire();
        }
    }
    void acquire() {
        if (t_) ++t_->refs;
    }
    void release() {
        if (t_ && --t_->refs == 0) delete t_;
        t_ = nullptr;
    }

    LifeToken* t_ = nullptr;
};

}  // namespace engine
