// InputTable.h -- named axes and buttons whose changes become visible at frame boundaries, with edge flags.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Clock;
}

namespace platform {

// Feeders (the front end, scenario steps, on-screen controls) change the raw state at any time; game code
// reads the state latched at the start of the current frame. So a press fed between frames N and N+1, or
// during frame N, reads as pressed-this-frame during all of frame N+1 and nowhere else, whoever reads first,
// and a press and release fed in one gap count as a tap: held with its down edge for one frame, its up edge in
// the next, so a press is never lost whatever the frame rate.
class InputTable {
  public:
    explicit InputTable(const engine::Clock& clock) : clock_(clock) {}

    void defineButton(std::string name);
    void defineAxis(std::string name);
    bool hasButton(std::string_view name) const { return buttons_.find(name) != buttons_.end(); }
    bool hasAxis(std::string_view name) const { return axes_.find(name) != axes_.end(); }
    std::vector<std::string> buttonNames() const;
    std::vector<std::string> axisNames() const;

    // ---- game side: the state of this frame; unknown names log an error once and read as zero -------------
    float getAxis(std::string_view name);
    bool getButton(std::string_view name);
    bool getButtonDown(std::string_view name);
    bool getButtonUp(std::string_view name);

    // ---- feeder side: false for an unknown name
    // --------------------------------------------------------------- A level that stays until set again (a
    // stick).
    bool setAxis(std::string_view name, float value);
    // Movement that counts for one frame only and adds up within it (a look drag).
    bool addAxisDelta(std::string_view name, float delta);
    // Down until released. Pressing a button that is already down makes no new edge.
    bool press(std::string_view name);
    bool release(std::string_view name);
    // Down for exactly the next frame, released in the one after.
    bool tap(std::string_view name);
    // Lets go of every button and zeroes every axis (a lost focus, a scene change).
    void releaseAll();
    // Raw state, as fed so far (not yet what the game reads).
    bool isDown(std::string_view name) const;

    // Every successful feed, in order, for recording a run; none while unset.
    enum class Feed { SetAxis, AddAxisDelta, Press, Release, Tap, ReleaseAll };
    using FeedObserver = std::function<void(Feed, std::string_view name, float value)>;
    void setFeedObserver(FeedObserver observer) { observer_ = std::move(observer); }

    // Latches the fed state when a new frame has begun; every call above does it first, the layer also at the
    // end of each frame so a frame nobody read still counts as a boundary.
    void sync();

  private:
    struct Button {
        bool down = false;
        bool pendingDown = false;
        bool pendingUp = false;
        // Frame boundaries left until a tap's release; the release lands at the one that reaches zero.
        int releaseCountdown = 0;
        bool held = false;
        bool downEdge = false;
        bool upEdge = false;
    };
    struct Axis {
        float level = 0;
        float pendingDelta = 0;
        float value = 0;
    };
    Button* button(std::string_view name, bool reading);
    void pressButton(Button& b);
    void notify(Feed feed, std::string_view name, float value) {
        if (observer_) observer_(feed, name, value);
    }
    Axis* axis(std::string_view name, bool reading);

    const engine::Clock& clock_;
    std::uint64_t frame_ = UINT64_MAX;
    std::map<std::string, Button, std::less<>> buttons_;
    std::map<std::string, Axis, std::less<>> axes_;
    FeedObserver observer_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace platform
