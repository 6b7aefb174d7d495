// OutlineEffect.cpp -- the outline component and the switch game code calls.
#include "platform/effects/OutlineEffect.h"

#include "engine/reflect/Reflect.h"

namespace platform {

// Outlines are switched through a component made on demand: the first switch-on adds it, later
// calls only flip its enabled flag, and switching off an object that has none leaves it untouched.
void setOutline(engine::GameObject& object, bool on) {
    auto* outline = object.getComponent<OutlineEffect>();
    if (!outline) {
        if (!on) return;
        outline = object.addComponent<OutlineEffect>();
    }
    outline->setEnabled(on);
}

bool isOutlined(const engine::GameObject& object) {
    const auto* outline = object.getComponent<OutlineEffect>();
    // Asks for active as well as enabled, so the answer can differ from isOn().
    return outline && outline->isActiveAndEnabled();
}

void OutlineEffect::reflect(engine::TypeBuilder<OutlineEffect>& t) {
    t.field("color", &OutlineEffect::color)
        .field("width", &OutlineEffect::width)
        .property("enabled", &OutlineEffect::isOn, &OutlineEffect::setOn)
        .op("SetOn", &OutlineEffect::setOn);
}
FPS_REGISTER(OutlineEffect)

}  // namespace platform
