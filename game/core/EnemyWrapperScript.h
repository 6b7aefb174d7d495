// EnemyWrapperScript.h -- per-soldier companion: mission health by level, floating health bar, gun drop, coin burst.
#pragma once

#include "engine/core/Component.h"

namespace engine {
// Ties one soldier's health, bar, gun and coin burst together through references that content
// fills in, with methods registered by name so that timers can call them.
class Animator;
class Image;
}  // namespace engine

namespace platform {
class OutlineEffect;
}

namespace game {

class HealthScript;

class EnemyWrapperScript : public engine::Component {
    FPS_COMPONENT(EnemyWrapperScript, engine::Component)
public:
    engine::Ref<engine::GameObject> HBCanvas;
    // Found again among the children at start, so a value from content does not last.
    engine::Ref<HealthScript> playerHealthHandler;
    engine::Ref<engine::Image> hBar;
    // Divisor for the bar's fill, overwritten by SetHealthStatus.
    float maxAmount = 100;
    float currentHealth = 100;
    engine::Ref<engine::GameObject> coinExplosion;
    engine::Ref<engine::GameObject> coinSpawnPoint;
    // Without it the soldier keeps the health its HealthScript came with, and isBoss has no
    // effect.
    bool isSolo = false;
    bool isBoss = false;
    engine::Ref<engine::Animator> enemyMeshAnimator;
    engine::Ref<platform::OutlineEffect> highlighter;
    engine::Ref<engine::GameObject> enemyWeapon;
    // Root of the subtree that DropEnemyGun moves to layer 0.
    engine::Ref<engine::GameObject> Enemy;

    void start() override;
    void update() override;
    void onDisable() override;

    void EnablingPlayerHBCanvas();
    void DropEnemyGun();
    void SetHealthStatus();
    void AutoDisableCanvas();
    void DestroyEnemyWeapon();
    void ChangeLayers(engine::GameObject* go, int layer);
};

}  // namespace game
