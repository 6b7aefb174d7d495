// MMTutorial.cpp -- the stage is not saved: a player who quits during the walk starts it again at stage 0.
#include "game/tutorial/MMTutorial.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"

namespace game {

engine::Ref<MMTutorial> MMTutorial::Instance;

void MMTutorial::reflect(engine::TypeBuilder<MMTutorial>& t) {
    t.staticField("Instance", &MMTutorial::Instance)
        .field("sceneID", &MMTutorial::sceneID)
        .op("ToSetSceneID", &MMTutorial::ToSetSceneID);
}
FPS_REGISTER(MMTutorial)

void MMTutorial::awake() {
    if (world().store().getInt("MMTutorial") != 0) return;
    if (!Instance) {
        world().keepAcrossLoads(gameObject());
        Instance = this;
        return;
    }
    // The menu scene was loaded again: the kept copy holds the stage.
    if (Instance.get() != this) world().destroy(gameObject());
}

MMTutorial* MMTutorial::find(engine::World& world) {
    if (Instance) return Instance.get();
    return world.findObjectOfType<MMTutorial>();
}

}  // namespace game
