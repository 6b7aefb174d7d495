// CanvasYieldsTo.h -- a HUD canvas that stands aside while another screen is up: the team match's score bar and
// kill feed sort above the level HUD (so its result screen covers the level HUD), which would put them over the
// pause screen too.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
}

namespace game {

class CanvasYieldsTo : public engine::Component {
    FPS_COMPONENT(CanvasYieldsTo, engine::Component)
public:
    // Switched off (the component, not its objects) while `screen` shows, on again when it goes.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GameObject> screen;

    void update() override;
};

}  // namespace game
