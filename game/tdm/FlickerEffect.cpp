// FlickerEffect.cpp -- blinks the corpse's parts faster and faster, then hides them.
#include "game/tdm/FlickerEffect.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"

namespace game {

// Blinks the listed GFX objects at a rising rate after a pause, then leaves them inactive and can
// destroy the owner. Both the first enable and a direct IsDispearEnemy call start the same flicker
// sequence, which moves on one step per frame.
void FlickerEffect::reflect(engine::TypeBuilder<FlickerEffect>& t) {
    t.field("pauzeBeforeStart", &FlickerEffect::pauzeBeforeStart)
        .field("flickerSpeedStart", &FlickerEffect::flickerSpeedStart)
        .field("flickerSpeedEnd", &FlickerEffect::flickerSpeedEnd)
        .field("Duration", &FlickerEffect::Duration)
        .field("DestroyOnFinish", &FlickerEffect::DestroyOnFinish)
        .field("GFX", &FlickerEffect::GFX)
        .op("IsDispearEnemy", &FlickerEffect::IsDispearEnemy);
}
FPS_REGISTER(FlickerEffect)

void FlickerEffect::onEnable() {
    // Enabling the component again does not replay the effect, but a direct IsDispearEnemy call
    // still starts it.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    IsDispearEnemy();
}

void FlickerEffect::IsDispearEnemy() { startSequence(flicker()); }

engine::Sequence FlickerEffect::flicker() {
    engine::log().info("On Start");
    co_await engine::wait(pauzeBeforeStart);
    engine::log().info("After Delay!");
    for (float t = 0; t < 1;) {
        const float eased = 1.0f - std::cos(t * std::numbers::pi_v<float> / 2.0f);
        // The cosine ease raises the speed slowly at first: with 15 and 35, t = 0.5 gives about
        // 20.9, not 25.
        const float speed = flickerSpeedStart + (flickerSpeedEnd - flickerSpeedStart) * eased;
        const bool shown = std::sin(static_cast<float>(world().clock().time()) * speed) > 0;
        for (auto& g : GFX)
            if (g) g->setActive(shown);
        t += world().clock().deltaTime() / Duration;
        co_await engine::nextFrame();
    }
    // The last blink may have left the parts shown, so they are switched off explicitly.
    for (auto& g : GFX)
        if (g) g->setActive(false);
    if (DestroyOnFinish) world().destroy(gameObject());
}

}  // namespace game
