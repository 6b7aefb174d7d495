// DamageInfo.h -- one hit on a drone-framework health: what kind, how much, where and from whom.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/drones/DamageType.h"

namespace game {

// A value record: receivers that keep one keep a copy, so a hit costs no heap allocation.
struct DamageInfo {
    DamageType type = DamageType::None;
    float amount = 0;
    engine::Vec3 point{0, 0, 0};
    engine::Vec3 normal{0, 0, 1};
    // The way the damage travels, from the attacker toward the victim.
    engine::Vec3 direction{0, -1, 0};
    engine::Ref<engine::GameObject> instigator;

    DamageInfo() = default;
    explicit DamageInfo(float damage) : amount(damage) {}
    DamageInfo(DamageType kind, float damage) : type(kind), amount(damage) {}
    DamageInfo(DamageType kind, float damage, engine::Vec3 fromDirection)
        : type(kind), amount(damage), direction(fromDirection) {}
    DamageInfo(DamageType kind, float damage, engine::Vec3 fromDirection, const engine::RaycastHit& hitInfo)
        : type(kind), amount(damage), point(hitInfo.point), normal(hitInfo.normal), direction(fromDirection) {}
    DamageInfo(DamageType kind, float damage, engine::Vec3 fromDirection, const engine::RaycastHit& hitInfo,
               engine::GameObject* attacker)
        : type(kind), amount(damage), point(hitInfo.point), normal(hitInfo.normal), direction(fromDirection),
          instigator(attacker) {}
};

}  // namespace game
