// InputTable.cpp -- latching fed input at frame boundaries and deriving the pressed/released edges.
#include "platform/input/InputTable.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace platform {

void InputTable::defineButton(std::string name) {
    buttons_.try_emplace(std::move(name));
}
void InputTable::defineAxis(std::string name) {
    axes_.try_emplace(std::move(name));
}

std::vector<std::string> InputTable::buttonNames() const {
    std::vector<std::string> out;
    for (auto& [n, b] : buttons_) out.push_back(n);
    return out;
}

std::vector<std::string> InputTable::axisNames() const {
    std::vector<std::string> out;
    for (auto& [n, a] : axes_) out.push_back(n);
    return out;
}

void InputTable::sync() {
    const std::uint64_t now = clock_.frameCount();
    if (now == frame_) return;
    frame_ = now;
    for (auto& [name, b] : buttons_) {
        if (b.releaseCountdown > 0 && --b.releaseCountdown == 0) {
            if (b.down) {
                b.down = false;
                b.pendingUp = true;
            }
        }
        b.held = b.down;
        b.downEdge = b.pendingDown;
        b.upEdge = b.pendingUp;
        b.pendingDown = b.pendingUp = false;
    }
    for (auto& [name, a] : axes_) {
        a.value = a.level + a.pendingDelta;
        a.pendingDelta = 0;
    }
}

InputTable::Button* InputTable::button(std::string_view name, bool reading) {
    sync();
    auto it = buttons_.find(name);
    if (it != buttons_.end()) return &it->second;
    if (reading && reported_.insert(std::string(name)).second)
        engine::log().error("Input button " + std::string(name) + " is not set up");
    return nullptr;
}

InputTable::Axis* InputTable::axis(std::string_view name, bool reading) {
    sync();
    auto it = axes_.find(name);
    if (it != axes_.end()) return &it->second;
    if (reading && reported_.insert(std::string(name)).second)
        engine::log().error("Input axis " + std::string(name) + " is not set up");
    return nullptr;
}

float InputTable::getAxis(std::string_view name) {
    Axis* a = axis(name, true);
    return a ? a->value : 0.0f;
}

bool InputTable::getButton(std::string_view name) {
    Button* b = button(name, true);
    return b && b->held;
}

bool InputTable::getButtonDown(std::string_view name) {
    Button* b = button(name, true);
    return b && b->downEdge;
}

bool InputTable::getButtonUp(std::string_view name) {
    Button* b = button(name, true);
    return b && b->upEdge;
}

bool InputTable::setAxis(std::string_view name, float value) {
    Axis* a = axis(name, false);
    if (!a) return false;
    a->level = value;
    notify(Feed::SetAxis, name, value);
    return true;
}

bool InputTable::addAxisDelta(std::string_view name, float delta) {
    Axis* a = axis(name, false);
    if (!a) return false;
    a->pendingDelta += delta;
    notify(Feed::AddAxisDelta, name, delta);
    return true;
}

void InputTable::pressButton(Button& b) {
    // An explicit press turns a tap's pending release into a hold.
    b.releaseCountdown = 0;
    if (!b.down) {
        b.down = true;
        b.pendingDown = true;
    }
}

bool InputTable::press(std::string_view name) {
    Button* b = button(name, false);
    if (!b) return false;
    pressButton(*b);
    notify(Feed::Press, name, 0);
    return true;
}

bool InputTable::release(std::string_view name) {
    Button* b = button(name, false);
    if (!b) return false;
    if (b->pendingDown) {
        // Pressed and let go before any frame saw it (a quick tap at a low frame rate): it still reads as held
        // for one frame, the way a tap does, or code that polls the held state would never notice it.
        b->releaseCountdown = 2;
    } else {
        b->releaseCountdown = 0;
        if (b->down) {
            b->down = false;
            b->pendingUp = true;
        }
    }
    notify(Feed::Release, name, 0);
    return true;
}

bool InputTable::tap(std::string_view name) {
    Button* b = button(name, false);
    if (!b) return false;
    pressButton(*b);
    // Seen down through the next frame, up in the one after (with no new edge when it was already held).
    b->releaseCountdown = 2;
    notify(Feed::Tap, name, 0);
    return true;
}

void InputTable::releaseAll() {
    sync();
    for (auto& [name, b] : buttons_) {
        b.releaseCountdown = 0;
        if (b.down) {
            b.down = false;
            b.pendingUp = true;
        }
    }
    for (auto& [name, a] : axes_) a.level = a.pendingDelta = 0;
    notify(Feed::ReleaseAll, {}, 0);
}

bool InputTable::isDown(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}

}  // namespace platform
