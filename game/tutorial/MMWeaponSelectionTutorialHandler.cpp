// MMWeaponSelectionTutorialHandler.cpp -- leaves the screen alone unless the walk is at its first stage.
#include "game/tutorial/MMWeaponSelectionTutorialHandler.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "game/tutorial/MMTutorial.h"

namespace game {

// Ties the weapon selection screen to the walk's stage, which lives in the MMTutorial instance and
// not here. Enabling the screen reads the stage and sets the two buttons; ChangeSceneIDFOrTutorial
// then moves it to 1, after which enabling leaves both buttons alone.
void MMWeaponSelectionTutorialHandler::reflect(engine::TypeBuilder<MMWeaponSelectionTutorialHandler>& t) {
    using H = MMWeaponSelectionTutorialHandler;
    t.field("btnNext", &H::btnNext)
        .field("btnBack", &H::btnBack)
        .op("ChangeSceneIDFOrTutorial", &H::ChangeSceneIDFOrTutorial);
}
FPS_REGISTER(MMWeaponSelectionTutorialHandler)

void MMWeaponSelectionTutorialHandler::onEnable() {
    if (world().store().getInt("MMTutorial") != 0) return;
    MMTutorial* walk = MMTutorial::find(world());
    if (!walk || walk->sceneID != 0) return;
    if (btnNext) btnNext->setActive(true);
    if (btnBack) btnBack->setActive(false);
}

void MMWeaponSelectionTutorialHandler::ChangeSceneIDFOrTutorial() {
    // Sets the stage in memory only, nothing goes to the store; with no walk to be found the call
    // does nothing.
    if (MMTutorial* walk = MMTutorial::find(world())) walk->sceneID = 1;
}

}  // namespace game
