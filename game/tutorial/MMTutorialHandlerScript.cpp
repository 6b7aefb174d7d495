// MMTutorialHandlerScript.cpp -- runs each time its screen is switched on, so a return to the menu repeats it.
#include "game/tutorial/MMTutorialHandlerScript.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "game/tutorial/MMTutorial.h"

namespace game {

// Fits the main menu to the walk each time the component is enabled. The saved MMTutorial value
// must be 0 and MMTutorial::find must return an instance; otherwise the menu is left untouched.
// The stage in sceneID then picks either the button set or the swap of whole screens, and it is
// only read here.
void MMTutorialHandlerScript::reflect(engine::TypeBuilder<MMTutorialHandlerScript>& t) {
    using H = MMTutorialHandlerScript;
    t.field("btnBattleTutorial", &H::btnBattleTutorial)
        .field("btnStore", &H::btnStore)
        .field("btnOrgBattle", &H::btnOrgBattle)
        .field("btnTutorialBattle", &H::btnTutorialBattle)
        .field("MMScreen", &H::MMScreen)
        .field("EnvSelectionScreen", &H::EnvSelectionScreen);
}
FPS_REGISTER(MMTutorialHandlerScript)

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void MMTutorialHandlerScript::onEnable() {
    if (world().store().getInt("MMTutorial") != 0) return;
    MMTutorial* walk = MMTutorial::find(world());
    if (!walk) return;
    // A stage other than 0 or 1 matches neither branch and changes nothing.
    if (walk->sceneID == 0) {
        show(btnBattleTutorial, true);
        show(btnTutorialBattle, true);
        show(btnStore, false);
        show(btnOrgBattle, false);
    } else if (walk->sceneID == 1) {
        // The menu's objects go off before the selection's go on, so an object in both lists ends
        // up on.
        for (auto& o : MMScreen) show(o, false);
        for (auto& o : EnvSelectionScreen) show(o, true);
    }
}

}  // namespace game
