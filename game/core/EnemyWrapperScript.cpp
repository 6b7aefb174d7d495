// EnemyWrapperScript.cpp -- mission health by level, the floating health bar, the gun drop and the coin burst.
#include "game/core/EnemyWrapperScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/UIManagerScript.h"
#include "game/tdm/HealthScript.h"
#include "platform/effects/OutlineEffect.h"

namespace game {

// At start a solo soldier gets health scaled by the selected level, and a moment later
// SetHealthStatus records the current health as the bar's full mark. While the canvas is shown,
// update fills the bar with the share that is left. DropEnemyGun handles the death by freeing the
// gun, moving the layers and triggering the animation. Disabling the object hides the bar and
// creates the coin burst.
void EnemyWrapperScript::reflect(engine::TypeBuilder<EnemyWrapperScript>& t) {
    using W = EnemyWrapperScript;
    t.field("HBCanvas", &W::HBCanvas)
        .field("playerHealthHandler", &W::playerHealthHandler)
        .field("hBar", &W::hBar)
        .field("maxAmount", &W::maxAmount)
        .field("currentHealth", &W::currentHealth)
        .field("coinExplosion", &W::coinExplosion)
        .field("coinSpawnPoint", &W::coinSpawnPoint)
        .field("isSolo", &W::isSolo)
        .field("isBoss", &W::isBoss)
        .field("enemyMeshAnimator", &W::enemyMeshAnimator)
        .field("highlighter", &W::highlighter)
        .field("enemyWeapon", &W::enemyWeapon)
        .field("Enemy", &W::Enemy)
        .op("EnablingPlayerHBCanvas", &W::EnablingPlayerHBCanvas)
        .op("DropEnemyGun", &W::DropEnemyGun)
        .op("SetHealthStatus", &W::SetHealthStatus)
        .op("AutoDisableCanvas", &W::AutoDisableCanvas)
        .op("DestroyEnemyWeapon", &W::DestroyEnemyWeapon)
        .op("ChangeLayers", &W::ChangeLayers);
}
FPS_REGISTER(EnemyWrapperScript)

namespace {
// The gun outlives the soldier: the AI removes the body a few seconds after death, sooner than the gun goes.
constexpr float kGunLifetime = 5.0f;
}  // namespace

void EnemyWrapperScript::start() {
    // Replaces whatever content assigned to the field.
    playerHealthHandler = gameObject()->getComponentInChildren<HealthScript>(true);
    if (isSolo) {
        if (!MMStatsHolder::Instance) {
            engine::log().error("EnemyWrapperScript " + gameObject()->name() + ": no MMStatsHolder, health kept");
        } else if (playerHealthHandler) {
            const int level = MMStatsHolder::Instance->selectedLevelID;
            engine::Random& rnd = world().random();
            int h = 0;
            if (isBoss) {
                // At level 10 a boss gets roughly 2120 to 2140. Results over 5000 are drawn again
                // from 5000 to 6000, so health stops growing with the level.
                h = rnd.range(20, 40) + 10 * level + 2000;
                if (h > 5000) h = rnd.range(5000, 6000);
            } else {
                // At level 10 this gives roughly 410 to 420. At level 90 the sum is at least 810,
                // over the limit, so the health is drawn from 600 to 750 instead.
                h = rnd.range(10, 20) + 5 * level + 350;
                if (h > 800) h = rnd.range(600, 750);
            }
            playerHealthHandler->health = static_cast<float>(h);
        }
    }
    // Runs for soldiers outside solo missions too, taking the health their handler already has.
    // The name must match the operation registered in reflect.
    invoke("SetHealthStatus", 1.5f);
}

// Makes the present health the full mark, so calling it in mid-fight would show a wounded soldier
// with a full bar.
void EnemyWrapperScript::SetHealthStatus() {
    if (!playerHealthHandler) return;
    maxAmount = playerHealthHandler->health;
    currentHealth = playerHealthHandler->health;
}

void EnemyWrapperScript::update() {
    if (!hBar || !HBCanvas || !HBCanvas->activeSelf() || !playerHealthHandler) return;
    // With 420 recorded as full, 105 left gives a fill of 0.25.
    const float fill = playerHealthHandler->health / maxAmount;
    hBar->setFillAmount(fill);
    // A dead soldier's bar goes at once instead of waiting for the timed hide.
    if (fill <= 0) HBCanvas->setActive(false);
}

void EnemyWrapperScript::EnablingPlayerHBCanvas() {
    if (HBCanvas) HBCanvas->setActive(true);
    invoke("AutoDisableCanvas", 2.0f);
}

void EnemyWrapperScript::AutoDisableCanvas() {
    if (HBCanvas) HBCanvas->setActive(false);
}

void EnemyWrapperScript::DropEnemyGun() {
    if (enemyWeapon) {
        if (auto* body = enemyWeapon->getComponent<engine::Rigidbody>()) body->isKinematic = false;
        // Unparented so that the gun is not removed along with the soldier's body.
        enemyWeapon->setParent(nullptr, true);
        // The destruction is delayed, so enemyWeapon can still be used for the layer change below.
        world().destroy(enemyWeapon.get(), kGunLifetime);
    }
    // Hit zones under Enemy leave the layer that PilotSight::clearShot requires, so the autoplay
    // pilot no longer finds a shot at the body.
    if (Enemy) ChangeLayers(Enemy.get(), 0);
    // The gun has left its old parent by now, so the walk through Enemy does not reach it and it
    // needs its own call.
    if (enemyWeapon) ChangeLayers(enemyWeapon.get(), 0);
    if (enemyMeshAnimator) enemyMeshAnimator->setTrigger("isDie");
}

void EnemyWrapperScript::DestroyEnemyWeapon() {
    if (enemyWeapon) world().destroy(enemyWeapon.get());
}

// Walks the whole subtree, inactive children included, since the layer of a parent does not carry
// over to its children.
void EnemyWrapperScript::ChangeLayers(engine::GameObject* go, int layer) {
    if (!go) return;
    go->setLayer(layer);
    for (std::size_t i = 0; i < go->childCount(); ++i) ChangeLayers(go->child(i), layer);
}

void EnemyWrapperScript::onDisable() {
    if (HBCanvas) HBCanvas->setActive(false);
    // A level taken down with soldiers in it pays nothing and leaves no burst in the next scene.
    if (coinExplosion && coinSpawnPoint && !world().isClearingScene()) {
        // Runs on any disable outside scene clearing, not just on death. The cash counter goes up
        // only where both coin references are set.
        world().instantiate(*coinExplosion, coinSpawnPoint->position(), coinSpawnPoint->rotation());
        if (UIManagerScript::Insatnce) UIManagerScript::Insatnce->AddInGameCashCounter();
    }
}

}  // namespace game
