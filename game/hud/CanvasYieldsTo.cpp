// CanvasYieldsTo.cpp -- only the canvas component goes off, so whatever other code shows or hides under it keeps
// its state for when it comes back.
#include "game/hud/CanvasYieldsTo.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"

namespace game {

void CanvasYieldsTo::reflect(engine::TypeBuilder<CanvasYieldsTo>& t) {
    t.field("canvas", &CanvasYieldsTo::canvas).field("screen", &CanvasYieldsTo::screen);
}
FPS_REGISTER(CanvasYieldsTo)

void CanvasYieldsTo::update() {
    if (!canvas) return;
    const bool shown = !screen || !screen->activeInHierarchy();
    if (canvas->enabled() != shown) canvas->setEnabled(shown);
}

}  // namespace game
