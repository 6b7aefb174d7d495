// SceneLoaderWithTips.cpp -- choosing the tip, holding activation for the minimum time, reporting progress.
#include "platform/loading/SceneLoaderWithTips.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace platform {

// Loads a scene in the background and holds its activation back until a minimum of real time has
// passed. loadScene() starts the load and prepares the screen; update() then moves the bar, lifts
// the hold and drops load_ once the load is done or has failed. A set load_ is what marks a load
// as running, so further requests are refused until it is dropped.
bool SceneLoaderWithTips::loadScene(std::string scene) {
    if (load_) return false;
    auto load = world().scenes().loadAsync(scene);
    // The load stays in a local until this check, so one that fails at once leaves load_, the tip
    // and the screen as they were.
    if (load->failed()) return false;
    load_ = std::move(load);
    progress_ = 0.0f;
    tip_ = tips.empty()
               ? std::string()
               : tips[static_cast<std::size_t>(world().random().range(0, static_cast<int>(tips.size())))];
    startedAt_ = world().clock().realTime();
    // Without a minimum the scene may activate as soon as it is ready; otherwise update() gives
    // the permission later.
    load_->allowSceneActivation = minimumSeconds <= 0;
    if (loadingScreen) loadingScreen->setActive(true);
    if (tipText) tipText->setText(tip_);
    if (progressBar) progressBar->setFillAmount(0);
    return true;
}

void SceneLoaderWithTips::update() {
    if (!load_) return;
    if (load_->failed()) {
        engine::log().error("Loading scene '" + load_->sceneName() + "' failed");
        load_.reset();
        if (loadingScreen) loadingScreen->setActive(false);
        return;
    }
    // The load stops at 0.9 until activation is allowed; the bar shows that stretch as the whole way.
    progress_ = engine::clamp01(load_->progress() / 0.9f);
    if (progressBar) progressBar->setFillAmount(progress_);
    // The small tolerance lets a difference that rounding left just under the minimum pass in this
    // frame instead of the next.
    if (!load_->allowSceneActivation && world().clock().realTime() - startedAt_ >= minimumSeconds - 1e-9)
        load_->allowSceneActivation = true;
    if (load_->isDone()) load_.reset();
}

void SceneLoaderWithTips::reflect(engine::TypeBuilder<SceneLoaderWithTips>& t) {
    t.field("tips", &SceneLoaderWithTips::tips)
        .field("loadingScreen", &SceneLoaderWithTips::loadingScreen)
        .field("tipText", &SceneLoaderWithTips::tipText)
        .field("progressBar", &SceneLoaderWithTips::progressBar)
        .field("minimumSeconds", &SceneLoaderWithTips::minimumSeconds)
        .op("LoadScene", &SceneLoaderWithTips::loadScene)
        .readOnly("progress", &SceneLoaderWithTips::progress)
        .readOnly("currentTip", &SceneLoaderWithTips::currentTip)
        .readOnly("isLoading", &SceneLoaderWithTips::isLoading);
}
FPS_REGISTER(SceneLoaderWithTips)

}  // namespace platform
