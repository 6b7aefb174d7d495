// DroneRig.h -- drones, targets and ground built in code for the drone tests: a fixed step, no content files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/drones/AI.h"
#include "game/drones/AIActivator.h"
#include "game/drones/AISight.h"
#include "game/drones/DroidHealth.h"
#include "game/drones/GatlingWeaponAI.h"
#include "game/drones/HoverAttackMoveController.h"
#include "game/drones/HoverMovementMotor.h"
#include "game/drones/ReturnMoveController.h"
#include "game/drones/StaticAttackController.h"
#include "game/drones/StaticReturnController.h"
#include "game/drones/WheelerAttackMoveController.h"
#include "game/drones/WheelerMovementMotor.h"

namespace drone_test {

// Builds the world in which drone tests run: ground, walls, targets and fully wired drones,
// stepped at one fixed frame length. The fixture owns the world and the helpers hand out plain
// pointers into it. A drone is assembled while its root is inactive and activated only when its
// parts refer to each other, so its components wake with their wiring in place. Tests that move
// objects and then query physics without stepping must call sync() first.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kTargetLayer = 9;
constexpr int kBrainLayer = 8;
// This layer and the brain's are left out of kSightMask, so a drone's own collider and triggers do
// not stop its sight rays. Floor and walls are given no layer and rely on bit 0.
constexpr int kDroneLayer = 15;
// Geometry and the targets: what drone sight rays may meet.
constexpr int kSightMask = (1 << 0) | (1 << kTargetLayer);

// Inactive (default) and Active, switched at once by the bool "active" (the content's clips take time).
inline std::shared_ptr<engine::AnimatorController> wakeController() {
    auto c = std::make_shared<engine::AnimatorController>("TestDrone");
    c->addBool("active");
    // Declared so that the parameter exists; neither transition below reads it.
    c->addTrigger("fire");
    c->addState("Inactive", nullptr);
    c->addState("Active", nullptr);
    engine::TransitionSettings now;
    // With no blend time a test can expect the new state after a frame or two.
    now.duration = 0;
    c->addTransition("Inactive", "Active", {engine::AnimatorCondition::isTrue("active")}, now);
    c->addTransition("Active", "Inactive", {engine::AnimatorCondition::isFalse("active")}, now);
    return c;
}

// Handles to one drone's parts. The world owns them, so they are dead once the root has been
// destroyed.
struct Drone {
    engine::GameObject* root = nullptr;
    engine::GameObject* brainObject = nullptr;
    game::AI* brain = nullptr;
    game::AISight* sight = nullptr;
    // Held by base type. A test that needs the concrete controller casts it, and the cast must
    // match the Kind the drone was built with.
    game::AIBehaviour* attack = nullptr;
    game::AIBehaviour* ret = nullptr;
    game::DroidHealth* health = nullptr;
    game::GatlingWeaponAI* gun = nullptr;
    // Stays null for a Turret, which has no rigid body and no motor.
    engine::Rigidbody* body = nullptr;
};

class DroneWorld : public ::testing::Test {
  protected:
    engine::World world;

    void SetUp() override {
        // The log is shared by the whole process, so lines from an earlier test would spoil exact
        // counts.
        engine::log().clear();
        // The same seed before each test makes draws from the world's generator repeatable.
        world.random().seed(11);
        world.clock().setFixedDeltaTime(static_cast<float>(kFrame));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    // Steps in kFrame slices, so 2.9 s is 174 frames.
    void seconds(double s) { world.advanceGameSeconds(s, kFrame); }
    void sync() { world.system<engine::PhysicsWorld>().syncTransforms(); }

    engine::GameObject* floor() {
        auto* f = world.createObject("Floor");
        f->setStatic(true);
        // The box is 1 thick and centred at -0.5, which puts its top at y = 0. A wheeler of radius
        // 0.35 placed at y = 0.35 therefore starts resting on it.
        f->setPosition({0, -0.5f, 0});
        f->addComponent<engine::BoxCollider>()->size = {200, 1, 200};
        return f;
    }
    engine::GameObject* wall(engine::Vec3 at, engine::Vec3 size) {
        auto* w = world.createObject("Wall");
        w->setStatic(true);
        w->setPosition(at);
        w->addComponent<engine::BoxCollider>()->size = size;
        return w;
    }
    // A drone target: a trigger sphere on the target layer, with a kinematic body for its velocity.
    engine::GameObject* target(const char* tag, engine::Vec3 at) {
        auto* t = world.createObject(tag);
        t->setTag(tag);
        t->setLayer(kTargetLayer);
        t->setPosition(at);
        auto* s = t->addComponent<engine::SphereCollider>();
        s->radius = 0.5f;
        // A trigger is sensed without blocking, so a drone can drive right up to the target.
        s->isTrigger = true;
        auto* rb = t->addComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        return t;
    }
    // The player's capsule stand-in for the activators: tagged "Player", a kinematic body.
    engine::GameObject* playerBody(engine::Vec3 at) {
        // No layer is set, so the body is not on the target layer; the tag is what marks it as the
        // player.
        auto* p = world.createObject("PlayerBody");
        p->setTag("Player");
        p->setPosition(at);
        auto* s = p->addComponent<engine::SphereCollider>();
        s->radius = 0.4f;
        s->isTrigger = true;
        auto* rb = p->addComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        return p;
    }

    enum class Kind { Wheeler, Hover, Turret };

    // A drone of the given kind; `spotRadius` is the brain's trigger (0: none).
    Drone drone(Kind kind, engine::Vec3 at, float spotRadius = 0) {
        Drone d;
        d.root = world.createObject("Drone");
        // Inactive until the end, so that no component wakes before the others it needs have been
        // added.
        d.root->setActive(false);
        d.root->setTag("metal");
        d.root->setLayer(kDroneLayer);
        d.root->setPosition(at);
        d.root->addComponent<engine::SphereCollider>()->radius = 0.35f;
        if (kind != Kind::Turret) {
            d.body = d.root->addComponent<engine::Rigidbody>();
            d.body->mass = 20;
            d.body->useGravity = kind == Kind::Wheeler;
            // Only turning about Y is left free, which keeps the wheeler upright while it steers.
            if (kind == Kind::Wheeler)
                d.body->constraints = engine::RigidbodyConstraints::FreezeRotationX |
                                      engine::RigidbodyConstraints::FreezeRotationZ;
            d.body->angularDrag = 2;
        }
        d.root->addComponent<engine::Animator>()->setController(wakeController());
        if (kind == Kind::Wheeler) d.root->addComponent<game::WheelerMovementMotor>();
        if (kind == Kind::Hover) d.root->addComponent<game::HoverMovementMotor>();
        auto* gunObject = world.createObject("Gun", d.root);
        gunObject->setLocalPosition({0, 0, 0.5f});
        d.gun = d.root->addComponent<game::GatlingWeaponAI>();
        d.gun->weaponTransform = gunObject;
        game::GunBarrel barrel;
        barrel.barrel = gunObject;
        // The vector stores a copy, so the barrel has to be filled in before this.
        d.gun->barrels.push_back(barrel);
        d.health = d.root->addComponent<game::DroidHealth>();

        d.brainObject = world.createObject("Brain", d.root);
        d.brainObject->setLayer(kBrainLayer);
        // Without a radius the brain gets no trigger, and the test has to call OnSpotted itself.
        if (spotRadius > 0) {
            auto* s = d.brainObject->addComponent<engine::SphereCollider>();
            s->radius = spotRadius;
            s->isTrigger = true;
        }
        d.sight = d.brainObject->addComponent<game::AISight>();
        d.sight->layerMask = kSightMask;
        d.sight->isFlying = kind == Kind::Hover;
        d.brain = d.brainObject->addComponent<game::AI>();

        auto* attackObject = world.createObject("Attack", d.root);
        auto* returnObject = world.createObject("Return", d.root);
        if (kind == Kind::Wheeler) {
            d.attack = attackObject->addComponent<game::WheelerAttackMoveController>();
            d.ret = returnObject->addComponent<game::ReturnMoveController>();
        } else if (kind == Kind::Hover) {
            auto* a = attackObject->addComponent<game::HoverAttackMoveController>();
            a->aiSight = d.sight;
            d.attack = a;
            d.ret = returnObject->addComponent<game::ReturnMoveController>();
        } else {
            auto* head = world.createObject("Head", d.root);
            // The gun moves under the head so that it turns with it.
            gunObject->setParent(head, false);
            auto* a = attackObject->addComponent<game::StaticAttackController>();
            a->head = head;
            a->aiSight = d.sight;
            d.attack = a;
            auto* r = returnObject->addComponent<game::StaticReturnController>();
            r->head = head;
            d.ret = r;
        }
        // Both must be set before activation, because the brain starts with its return behaviour
        // when it wakes.
        d.brain->behaviourOnSpotted = d.attack;
        d.brain->behaviourOnLostTrack = d.ret;
        d.root->setActive(true);
        // Makes the new colliders known to physics at their final place, so a query works even
        // before the first frame.
        sync();
        return d;
    }
};

}  // namespace drone_test
