// HitBox.h -- one body part of a soldier: scales incoming damage and passes it to the character's health.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vec.h"

namespace engine {
// Declares the body-part component that stands between a shot and the soldier's HealthScript. The
// ApplyDamage forms simply forward to Damage, and the private sequences finish a hit on the next
// frame.
class Rigidbody;
}

namespace game {

class HealthScript;
class EnemyWrapperScript;

class HitBox : public engine::Component {
    FPS_COMPONENT(HitBox, engine::Component)
public:
    float damageMultiplyer = 1;
    engine::Vec3 addForceVector{};
    engine::Ref<engine::Rigidbody> myRigidBody;
    engine::Ref<HealthScript> myScript;
    bool canDoSingleHealthBoxDamage = true;
    engine::Ref<EnemyWrapperScript> enemyWrapper;
    // Sum of scaled damage from hits of the current frame; each hit subtracts its own amount a
    // frame later.
    float damageTakenThisFrame = 0;
    int hitBy = 0;

    void awake() override;

    void Damage(float damage);
    void Damage(float damage, float force, engine::Vec3 dir);
    void ApplyDamage(float damage) { Damage(damage); }
    void ApplyDamage(float damage, float force, engine::Vec3 dir) { Damage(damage, force, dir); }
    void SingleHitBoxDamage(float damage);
    void RecordhitByEnemyID(int enemyID);

private:
    engine::Sequence forgetThisFrame(float scaled);
    engine::Sequence pushNextFrame(float force, engine::Vec3 dir);
};

}  // namespace game
