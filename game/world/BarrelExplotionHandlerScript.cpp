// BarrelExplotionHandlerScript.cpp -- bullets count down a fixed 20 each, whatever the weapon's own damage.
#include "game/world/BarrelExplotionHandlerScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundHandlerScript.h"
#include "platform/effects/MeshExploder.h"

namespace game {

namespace {
// Counts a barrel's health down by a fixed amount per call and bursts it once nothing is left. A
// burst plays the explosion voice line, spawns the blast template at the barrel's position, and
// then either shatters the mesh or switches the barrel off. Sound and template are optional:
// missing ones do not stop the barrel from going.
constexpr float kBulletDamage = 20;
}

void BarrelExplotionHandlerScript::reflect(engine::TypeBuilder<BarrelExplotionHandlerScript>& t) {
    t.field("health", &BarrelExplotionHandlerScript::health)
        .field("explosion", &BarrelExplotionHandlerScript::explosion)
        .field("isExplodable", &BarrelExplotionHandlerScript::isExplodable)
        .op("DoDamageExplodeBarrel", &BarrelExplotionHandlerScript::DoDamageExplodeBarrel);
}
FPS_REGISTER(BarrelExplotionHandlerScript)

void BarrelExplotionHandlerScript::DoDamageExplodeBarrel() {
    health -= kBulletDamage;
    engine::log().info("Applying Barrel Damage!");
    // Exactly zero counts as burst: a health of 40 goes to 20, then to 0, and the second bullet
    // sets it off.
    if (health > 0) return;

    if (SoundHandlerScript* sounds = SoundHandlerScript::Insatnce.get()) sounds->TriggerAtExplosionVO();
    engine::GameObject& barrel = *gameObject();
    // Spawned while the barrel is still whole and in place, with no rotation taken from it.
    if (explosion)
        world().instantiate(*explosion, barrel.position(), engine::Quat::identity());
    else
        engine::log().error("BarrelExplotionHandlerScript on " + barrel.path() + ": no explosion template");
    if (isExplodable) {
        // A barrel may carry its own exploder settings (piece count, force); otherwise the defaults do.
        if (auto* exploder = barrel.getComponent<platform::MeshExploder>())
            exploder->Explode();
        else
            platform::MeshExploder::shatter(barrel);
    } else
        barrel.setActive(false);
}

}  // namespace game
