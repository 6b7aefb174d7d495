// TouchStick.cpp -- turning finger positions into axis levels or look deltas.
#include "platform/input/TouchStick.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/UiRect.h"
#include "platform/input/InputLayer.h"

namespace platform {

// Converts pointer events into axis feeds on the touch layer, in one of two ways chosen by
// lookPad. A stick sets levels that last until centre() writes zeros on lift or disable, while a
// look pad adds deltas that the table drops by itself after one frame. active_ makes moves count
// only between a press and its end.
void TouchStick::feed(const engine::PointerEvent& e) {
    const engine::UiLayout l = engine::UiRect::layoutOf(*gameObject(), e.screenSize);
    const float pixels = l.valid() ? l.scaleFactor : 1.0f;
    auto& layer = InputLayer::of(world());
    if (lookPad) {
        const engine::Vec2 d = e.delta / pixels * sensitivity;
        layer.addAxisDelta(horizontalAxis, d.x);
        layer.addAxisDelta(verticalAxis, d.y);
        return;
    }
    const engine::Vec2 centreAt = l.valid() ? l.screenBox().center() : e.position;
    // With a scale factor of 2 and a radius of 100, reach is 200 pixels, so a finger 50 pixels
    // right of the centre gives 0.25. A radius of zero or less becomes one pixel, which avoids a
    // division by zero.
    const float reach = radius > 0 ? radius * pixels : 1.0f;
    value_ = engine::clampLength((e.position - centreAt) / reach, 1.0f);
    layer.setAxis(horizontalAxis, value_.x);
    layer.setAxis(verticalAxis, value_.y);
}

void TouchStick::centre() {
    if (!active_) return;
    active_ = false;
    value_ = engine::Vec2::zero;
    if (lookPad) return;
    auto& layer = InputLayer::of(world());
    layer.setAxis(horizontalAxis, 0);
    layer.setAxis(verticalAxis, 0);
}

void TouchStick::onPointerDown(const engine::PointerEvent& e) {
    active_ = true;
    feed(e);
}

void TouchStick::onPointerMove(const engine::PointerEvent& e) {
    if (active_) feed(e);
}

void TouchStick::onPointerUp(const engine::PointerEvent&, bool) {
    centre();
}
void TouchStick::onDisable() {
    centre();
}

void TouchStick::reflect(engine::TypeBuilder<TouchStick>& t) {
    t.field("horizontalAxis", &TouchStick::horizontalAxis)
        .field("verticalAxis", &TouchStick::verticalAxis)
        .field("lookPad", &TouchStick::lookPad)
        .field("radius", &TouchStick::radius)
        .field("sensitivity", &TouchStick::sensitivity);
}
FPS_REGISTER(TouchStick)

}  // namespace platform
