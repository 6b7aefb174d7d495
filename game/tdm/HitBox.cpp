// HitBox.cpp -- per-part damage scaling, the per-frame damage sum and the shooter record of team match bullets.
#include "game/tdm/HitBox.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/core/EnemyWrapperScript.h"
#include "game/player/PlayerCompanionHandlerScript.h"
#include "game/tdm/HealthScript.h"
#include "game/tdm/TDM_EnemyController.h"

namespace game {

// Passes hits on one body part to the soldier's HealthScript and records who fired. Damage scales
// the amount, keeps a running sum for the current frame and forwards the scaled hit, while
// SingleHitBoxDamage forwards the raw amount. RecordhitByEnemyID has to come before the fatal hit,
// as HealthScript reads the recorded fields when it counts the kill.
void HitBox::reflect(engine::TypeBuilder<HitBox>& t) {
    // Named messages carry one argument, so they reach the one-argument forms.
    void (HitBox::*damage1)(float) = &HitBox::Damage;
    void (HitBox::*apply1)(float) = &HitBox::ApplyDamage;
    t.field("damageMultiplyer", &HitBox::damageMultiplyer)
        .field("addForceVector", &HitBox::addForceVector)
        .field("myRigidBody", &HitBox::myRigidBody)
        .field("myScript", &HitBox::myScript)
        .field("canDoSingleHealthBoxDamage", &HitBox::canDoSingleHealthBoxDamage)
        .field("enemyWrapper", &HitBox::enemyWrapper)
        .field("damageTakenThisFrame", &HitBox::damageTakenThisFrame)
        .field("hitBy", &HitBox::hitBy)
        .op("Damage", damage1)
        .op("ApplyDamage", apply1)
        .op("SingleHitBoxDamage", &HitBox::SingleHitBoxDamage)
        .op("RecordhitByEnemyID", &HitBox::RecordhitByEnemyID);
}
FPS_REGISTER(HitBox)

void HitBox::awake() { myRigidBody = getComponent<engine::Rigidbody>(); }

void HitBox::Damage(float damage) {
    const float scaled = damage * damageMultiplyer;
    damageTakenThisFrame += scaled;
    // Each hit later takes back its own share instead of zeroing the sum. At multiplier 2, hits of
    // 10 and 15 make 50, and the next frame removes 20 and 30.
    startSequence(forgetThisFrame(scaled));
    if (myScript) myScript->Damage(scaled);
}

void HitBox::Damage(float damage, float force, engine::Vec3 dir) {
    Damage(damage);
    startSequence(pushNextFrame(force, dir));
}

engine::Sequence HitBox::forgetThisFrame(float scaled) {
    co_await engine::nextFrame();
    damageTakenThisFrame -= scaled;
}

engine::Sequence HitBox::pushNextFrame(float force, engine::Vec3 dir) {
    co_await engine::nextFrame();
    // The push comes a frame after the damage, and the body is checked then because it may be
    // missing.
    if (myRigidBody) myRigidBody->addForce(dir * force, engine::ForceMode::Impulse);
}

void HitBox::SingleHitBoxDamage(float damage) {
    if (!myScript) return;
    // The sequence lets one hit per frame through for the whole soldier, so a blast touching
    // several parts does not add up.
    if (canDoSingleHealthBoxDamage)
        startSequence(myScript->SingleHitBoxDamageSequence(damage));
    else
        myScript->Damage(damage);
}

void HitBox::RecordhitByEnemyID(int enemyID) {
    engine::log().info("hit Recorded : " + std::to_string(enemyID));
    if (!myScript) return;
    engine::GameObject* character = myScript->gameObject();
    if (auto* companion = character->getComponent<PlayerCompanionHandlerScript>()) {
        // The killer's team is inferred from the victim: a companion belongs to team A, so the
        // kill goes to team 1, and a bot's death goes to team 0.
        myScript->killByTeamID = 1;
        myScript->killPerson = companion->companionID;
    } else if (auto* bot = character->getComponent<TDM_EnemyController>()) {
        myScript->killByTeamID = 0;
        myScript->killPerson = bot->companionID;
    } else {
        engine::log().error("non Of");
        engine::log().error("myScript.gameObject " + character->name());
    }
    engine::log().info("Recorded!");
    myScript->hitBy = enemyID;
}

}  // namespace game
