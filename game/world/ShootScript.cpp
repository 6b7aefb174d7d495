// ShootScript.cpp -- the primary pointer is the fire button of the input layer (first touch, left mouse
// button).
#include "game/world/ShootScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "platform/input/InputLayer.h"

namespace game {

// On a fresh press of the fire button, update() copies the tracer's object at the spawn point and
// launches the copy. The fields reflected here supply the template, the muzzle and the speed.
void ShootScript::reflect(engine::TypeBuilder<ShootScript>& t) {
    t.field("tracer", &ShootScript::tracer)
        .field("tracerSpawnPoint", &ShootScript::tracerSpawnPoint)
        .field("tracerSpeed", &ShootScript::tracerSpeed);
}
FPS_REGISTER(ShootScript)

void ShootScript::update() {
    if (!platform::InputLayer::of(world()).getButtonDown("Fire1")) return;
    if (!tracer || !tracerSpawnPoint) {
        engine::log().error("ShootScript on " + gameObject()->path() + ": no tracer or spawn point");
        return;
    }
    engine::GameObject* copy = world().instantiate(*tracer->gameObject(), tracerSpawnPoint->position(),
                                                   tracerSpawnPoint->rotation());
    if (!copy) return;
    // Position and rotation come from the spawn point, but the direction of flight is this
    // object's right axis, so turning the spawn point alone does not change it. A copy without a
    // rigid body gets no velocity.
    if (auto* body = copy->getComponent<engine::Rigidbody>())
        body->setVelocity(gameObject()->right() * tracerSpeed);
}

}  // namespace game
