// PointerTarget.h -- base of UI elements that take touches: buttons, sliders, on-screen sticks.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

struct PointerEvent {
    // Touches are told apart by id, so a thumb on the stick and one on the fire button do not mix.
    int pointerId = 0;
    // Screen pixels, origin bottom-left, y up.
    Vec2 position;
    // Movement since the last event of this pointer.
    Vec2 delta;
    Vec2 screenSize;
};

// The UI system finds the top-most graphic under a touch and hands the touch to the nearest enabled target on
// that graphic's object or its ancestors; the target keeps every later event of that touch.
class PointerTarget : public Component {
    FPS_COMPONENT(PointerTarget, Component)
  public:
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerMove(const PointerEvent&) {}
    // `over` tells whether the touch ended above this same target.
    virtual void onPointerUp(const PointerEvent&, bool /*over*/) {}
    // True for on-screen stand-ins of a pad (sticks, fire buttons): the UI system can hide them, with their
    // children, while the player is on a mouse, keys or a gamepad.
    virtual bool isTouchControl() const { return false; }
};

}  // namespace engine
