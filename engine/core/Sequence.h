// Sequence.h -- timed sequences: C++20 coroutines owned by a component, resumed on the engine's timer.
//
//   engine::Sequence Blink() {
//       for (int i = 0; i < 3; ++i) {
//           light->setEnabled(false);
//           co_await engine::wait(0.1f);        // game time: stretched by slow motion, frozen by pause
//           light->setEnabled(true);
//           co_await engine::waitReal(0.1f);    // real time: runs on under pause
//       }
//   }
//   startSequence(Blink());
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class SequenceRunner;

class Sequence {
public:
    enum class Wake { Now, GameTime, RealTime, NextFrame, Until, Child };

    struct promise_type {
        Wake wake = Wake::Now;
        double at = 0;
        std::function<bool()> predicate;
        std::uint64_t child = 0;
        SequenceRunner* runner = nullptr;
        std::uint64_t id = 0;
        std::uint64_t owner = 0;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }

    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // Awaiting another sequence runs it under the same owner and resumes when it has finished.
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle h_;
};

struct WaitAwaiter {
    double seconds;
    Sequence::Wake kind;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct UntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Sequence::Handle h) {
        h.promise().wake = Sequence::Wake::Until;
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Resumes on the first frame at which `seconds` of game time have passed.
inline WaitAwaiter wait(float seconds) { return {seconds, Sequence::Wake::GameTime}; }
// Resumes on the first frame at which `seconds` of real (unscaled) time have passed.
inline WaitAwaiter waitReal(float seconds) { return {seconds, Sequence::Wake::RealTime}; }
// Resumes on the next frame.
inline WaitAwaiter nextFrame() { return {0, Sequence::Wake::NextFrame}; }
// Resumes on the first frame at which `predicate` holds (checked once a frame).
inline UntilAwaiter until(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace engine
