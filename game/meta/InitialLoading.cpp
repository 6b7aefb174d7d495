// InitialLoading.cpp -- counts the bar from 0 to 99 percent.
#include "game/meta/InitialLoading.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Runs the loading bar as a sequence begun in start(). It makes 100 steps with a wait of 0.015 s
// after each, about 1.5 s in all, then waits on asyncLevelLoad if one is set.
void InitialLoading::reflect(engine::TypeBuilder<InitialLoading>& t) {
    t.field("loadingImage", &InitialLoading::loadingImage)
        .field("percentageTxt", &InitialLoading::percentageTxt)
        .field("sceneName", &InitialLoading::sceneName);
}
FPS_REGISTER(InitialLoading)

void InitialLoading::start() { startSequence(fill()); }

engine::Sequence InitialLoading::fill() {
    for (int i = 0; i < 100; ++i) {
        // The last step, i = 99, gives 0.99, so the bar stops just short of full.
        const float amount = static_cast<float>(i) / 100.0f;
        if (loadingImage) loadingImage->setFillAmount(amount);
        // The small bias keeps 0.29 * 100 from truncating to 28.
        const float shown = loadingImage ? loadingImage->fillAmount() : amount;
        if (percentageTxt) percentageTxt->setText(std::to_string(static_cast<int>(shown * 100.0f + 1e-3f)) + " %");
        co_await engine::wait(0.015f);
    }
    // The lambda holds its own shared copy, which keeps the load alive during the wait even if the
    // member is reset. A null load ends the wait at once.
    auto load = asyncLevelLoad;
    co_await engine::until([load] { return !load || load->isDone(); });
}

}  // namespace game
