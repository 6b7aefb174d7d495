// fake_loading.cpp -- the bar fills at its own speed; the level shows once both bar and load are done.
#include "game/meta/fake_loading.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"

namespace game {

void fake_loading::reflect(engine::TypeBuilder<fake_loading>& t) {
    t.field("SceneNameToLoad", &fake_loading::SceneNameToLoad)
        .field("loading_bar", &fake_loading::loading_bar)
        .field("speed", &fake_loading::speed)
        .field("current_ammount", &fake_loading::current_ammount)
        .field("is_complte", &fake_loading::is_complte);
}
FPS_REGISTER(fake_loading)

void fake_loading::start() { startSequence(beginLoad()); }

engine::Sequence fake_loading::beginLoad() {
    co_await engine::nextFrame();
    asyncOperation = world().scenes().loadAsync(SceneNameToLoad);
    // A bar that filled before the load began must still let the level in, or the menu would hang.
    asyncOperation->allowSceneActivation = is_complte;
}

void fake_loading::update() {
    if (is_complte) return;
    if (current_ammount < 100) {
        current_ammount += speed * world().clock().deltaTime();
    } else {
        is_complte = true;
        if (asyncOperation) asyncOperation->allowSceneActivation = true;
    }
    if (loading_bar)
        if (auto* image = loading_bar->getComponent<engine::Image>()) image->setFillAmount(current_ammount / 100.0f);
}

}  // namespace game
