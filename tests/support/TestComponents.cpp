// TestComponents.cpp -- registration of the shared test components.
#include "tests/support/TestComponents.h"

#include "engine/scene/SceneManager.h"

namespace test {

// Nothing in this support code resets the count, so it accumulates across tests in one executable;
// compare it with a value taken before the load.
int g_awakes = 0;
// Each awake() overwrites this, so with several hubs the last one to awaken holds it.
engine::Ref<TestHub> TestHub::Instance;

void TestHealth::reflect(engine::TypeBuilder<TestHealth>& t) {
    t.field("health", &TestHealth::health).field("head", &TestHealth::head).op("Damage", &TestHealth::Damage);
}
FPS_REGISTER(TestHealth)

void TestHub::update() {
    // Counted before the early return, so updates with no load pending still advance it.
    ++ticks;
    if (loadOnUpdate.empty()) return;
    world().scenes().load(loadOnUpdate);
    // Makes the request one-shot: a name left here would ask for the same load again on the next
    // update.
    loadOnUpdate.clear();
}

void TestHub::reflect(engine::TypeBuilder<TestHub>& t) {
    t.field("total", &TestHub::total)
        .field("ticks", &TestHub::ticks)
        .field("target", &TestHub::target)
        .field("door", &TestHub::door)
        .field("waves", &TestHub::waves)
        .field("kind", &TestHub::kind)
        .field("loadOnUpdate", &TestHub::loadOnUpdate)
        .op("OpenDoor", &TestHub::OpenDoor)
        .op("AddTotal", &TestHub::AddTotal)
        .staticField("Instance", &TestHub::Instance);
}
FPS_REGISTER(TestHub)

}  // namespace test
