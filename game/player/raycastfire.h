// raycastfire.h -- the player's hitscan: spread rays, headshots, damage messages, tracers, impacts and the aim test.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Animator;
struct RaycastHit;
}  // namespace engine

namespace game {

class EnemyWrapperScript;
class GameManagerScript;

class raycastfire : public engine::Component {
    FPS_COMPONENT(raycastfire, engine::Component)
public:
    static constexpr int kEnemyLayer = 14;
    static constexpr int kIgnoredLayer = 24;
    static constexpr float kHeadshotDamage = 1000;
    static constexpr float kHeadshotForce = 2000;
    static constexpr float kHeadshotWindow = 1.5f;
    static constexpr float kMeleeSpread = 0.1f;
    static constexpr float kMeleeRange = 3;
    static constexpr float kMeleeDamage = 1000;
    static constexpr float kMeleeForce = 5000;
    static constexpr float kDroneDamage = 20;

    float force = 500;
    float damage = 50;
    float range = 100;
    int mask = -1;
    int projectilecount = 1;
    float inaccuracy = 0.1f;
    engine::Ref<engine::GameObject> lineprefab;
    engine::Ref<engine::GameObject> currentmuzzle;
    engine::Ref<engine::GameObject> impactnormal;
    engine::Ref<engine::GameObject> impactconcrete;
    engine::Ref<engine::GameObject> impactwood;
    engine::Ref<engine::GameObject> impactblood;
    engine::Ref<engine::GameObject> impactwater;
    engine::Ref<engine::GameObject> impactmetal;
    engine::Ref<engine::GameObject> impactglass;
    engine::Ref<engine::GameObject> impactmelee;
    engine::Ref<engine::GameObject> impactnodecal;
    engine::Ref<GameManagerScript> GM;
    int playerID = 0;
    bool isAutoFire = false;
    bool startFire = false;
    engine::Ref<engine::Animator> crossHair;
    bool isFireBtnPressed = false;
    bool isOnce = false;
    bool isOneHS = false;
    // The aimed soldier's wrapper (an EnemyWrapperScript, reached by name so levels without soldiers still build).
    engine::Ref<EnemyWrapperScript> tempHolder;

    void start() override;
    void update() override;

    void fire();
    void firebullet();
    void fireMelee();
    void AutoIsOneHSDisabler();

private:
    engine::Vec3 spreadDirection(float spread);
    // The effect template for a tag; null for tags that place none (`drone` is set for "DroneAI").
    engine::GameObject* effectFor(const std::string& tag, bool& drone) const;
    void placeEffect(const engine::GameObject& effect, const engine::RaycastHit& hit);
    void setHighlight(EnemyWrapperScript* wrapper, bool on);
    void setCrossHairFire(bool on);
};

}  // namespace game
