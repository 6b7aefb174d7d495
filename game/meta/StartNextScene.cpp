// StartNextScene.cpp -- the splash: report it, wait, load "MM".
#include "game/meta/StartNextScene.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "platform/Services.h"
#include "platform/analytics/Analytics.h"

namespace game {

// Reports the splash as started, waits for mPlaySceneInSeconds and then loads the "MM" scene, all
// in one sequence that start launches.
void StartNextScene::reflect(engine::TypeBuilder<StartNextScene>& t) {
    t.field("mPlaySceneInSeconds", &StartNextScene::mPlaySceneInSeconds)
        .field("mNextScene", &StartNextScene::mNextScene);
}
FPS_REGISTER(StartNextScene)

void StartNextScene::start() { startSequence(showSplash()); }

engine::Sequence StartNextScene::showSplash() {
    platform::Services::of(world()).analytics().progressionEvent(platform::ProgressionStatus::Start, "Splash");
    // Suspends this sequence alone; the scene load below cannot run until the wait is over.
    co_await engine::wait(mPlaySceneInSeconds);
    world().scenes().load("MM");
}

}  // namespace game
