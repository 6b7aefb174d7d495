// TDM_EnemyController.cpp -- a team B bot's roster index, and its respawn when the bot is removed.
#include "game/tdm/TDM_EnemyController.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "game/tdm/DTMManagerScript.h"

namespace game {

void TDM_EnemyController::reflect(engine::TypeBuilder<TDM_EnemyController>& t) {
    t.field("companionID", &TDM_EnemyController::companionID);
}
FPS_REGISTER(TDM_EnemyController)

void TDM_EnemyController::onDestroy() {
    // Leaving the level removes the manager too: a respawn asked of a manager on its way out never runs.
    DTMManagerScript* manager = DTMManagerScript::Instance.get();
    if (!manager || manager->isDestroyed() || !manager->gameObject()->activeInHierarchy()) return;
    manager->SpawnTeamBCompanion(companionID);
}

}  // namespace game
