// OutlineEffect.h -- a highlight outline around an object (a pickup in reach, a selected target).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace platform {

// The outline shows while the component is enabled ("enabled" in scene files and member paths); the front end
// draws it.
class OutlineEffect : public engine::Component {
    FPS_COMPONENT(OutlineEffect, engine::Component)
  public:
    engine::Color color{1.0f, 0.85f, 0.2f, 1.0f};
    // Pixels.
    float width = 2.0f;

    bool isOn() const { return enabled(); }
    void setOn(bool on) { setEnabled(on); }
};

// Switches the outline of `object` on or off, adding the component the first time it is switched on.
void setOutline(engine::GameObject& object, bool on);
bool isOutlined(const engine::GameObject& object);

}  // namespace platform
