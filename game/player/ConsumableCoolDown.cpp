// ConsumableCoolDown.cpp -- the radial refill the grenade and health-kit buttons share.
#include "game/player/ConsumableCoolDown.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace game {

engine::Sequence ConsumableCoolDown::run(engine::Ref<engine::Image> filler, std::function<void()> done) {
    // Counted in whole steps: adding 0.005 two hundred times in floats lands a hair under 1.
    constexpr int kSteps = static_cast<int>(1.0f / kStep + 0.5f);
    int step = filler ? static_cast<int>(filler->fillAmount() / kStep + 0.5f) : 0;
    while (step < kSteps) {
        ++step;
        if (filler) filler->setFillAmount(static_cast<float>(step) * kStep);
        engine::log().info("Filling");
        co_await engine::waitReal(kTick);
    }
    if (done) done();
}

}  // namespace game
