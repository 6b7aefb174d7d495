// Graphic.h -- base of everything the UI draws: a tint and whether it catches touches.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Graphic : public Component {
    FPS_COMPONENT(Graphic, Component)
  public:
    Color color = Color::white;
    // Off for decoration that must let touches through to what lies beneath.
    bool raycastTarget = true;
};

}  // namespace engine
