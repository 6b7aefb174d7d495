// PhysicsTestSupport.h -- a world with a physics service and helpers to build small levels for the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// Contact hooks seen by PhysicsContactLog components, as "Receiver enter Other" / "exit" / "hit".
std::vector<std::string>& contactLog();
// Adds a PhysicsContactLog component to `o`.
void logContacts(engine::GameObject* o);

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;

    void SetUp() override {
        contactLog().clear();
        world.clock().setFixedDeltaTime(kDt);
    }

    engine::GameObject* object(const std::string& name, engine::Vec3 position, int layer = 0,
                               engine::GameObject* parent = nullptr) {
        auto* o = world.createObject(name, parent);
        o->setPosition(position);
        o->setLayer(layer);
        return o;
    }
    engine::BoxCollider* box(const std::string& name, engine::Vec3 position, engine::Vec3 size, int layer = 0,
                             bool trigger = false) {
        auto* b = object(name, position, layer)->addComponent<engine::BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        physics.syncTransforms();
        return b;
    }
    engine::SphereCollider* sphere(const std::string& name, engine::Vec3 position, float radius, int layer = 0,
                                   bool trigger = false) {
        auto* s = object(name, position, layer)->addComponent<engine::SphereCollider>();
        s->radius = radius;
        s->isTrigger = trigger;
        physics.syncTransforms();
        return s;
    }
    // A 100 x 100 m slab whose top is at y = 0.
    engine::BoxCollider* floor() { return box("Floor", {0, -0.5f, 0}, {100, 1, 100}); }

    // A 2 m tall, 0.4 m radius character standing with its feet at `foot`.
    engine::CharacterController* character(engine::Vec3 foot, float stepOffset = 0.4f) {
        auto* cc = object("Player", foot)->addComponent<engine::CharacterController>();
        cc->radius = 0.4f;
        cc->height = 2.0f;
        cc->center = {0, 1, 0};
        cc->stepOffset = stepOffset;
        physics.syncTransforms();
        return cc;
    }
    // Moves the character every frame with `velocity` plus a steady fall, the way player code does.
    void walk(engine::CharacterController* cc, engine::Vec3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            cc->move((velocity + engine::Vec3{0, -6, 0}) * kDt);
            world.step(kDt);
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }

    engine::World world;
    engine::PhysicsWorld& physics = world.system<engine::PhysicsWorld>();
};

}  // namespace physics_test
