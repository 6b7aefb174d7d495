// TouchButton.cpp -- pressing and releasing the named button from touches.
#include "platform/input/TouchButton.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "platform/input/InputLayer.h"

namespace platform {

namespace {
// Turns a finger's press and lift into press and release feeds on one named button of the touch or
// device table. pressed_ records that the table accepted the press; lifting and being disabled
// both end it through let(), which feeds one release per accepted press.
InputTable& tableOf(engine::World& w, bool device) {
    auto& layer = InputLayer::of(w);
    return device ? layer.device() : layer.touch();
}
}  // namespace

void TouchButton::onPointerDown(const engine::PointerEvent&) {
    if (!tableOf(world(), device).press(button)) {
        engine::log().error("TouchButton on " + gameObject()->path() + ": no input button \"" + button +
                            "\"");
        // An unknown name leaves pressed_ false, so the later lift feeds no release.
        return;
    }
    pressed_ = true;
}

void TouchButton::let() {
    if (!pressed_) return;
    pressed_ = false;
    tableOf(world(), device).release(button);
}

void TouchButton::onPointerUp(const engine::PointerEvent&, bool) {
    let();
}
void TouchButton::onDisable() {
    let();
}

void TouchButton::reflect(engine::TypeBuilder<TouchButton>& t) {
    t.field("button", &TouchButton::button).field("device", &TouchButton::device);
}
FPS_REGISTER(TouchButton)

}  // namespace platform
