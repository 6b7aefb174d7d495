// PlayerTestSupport.h -- a small physics level with a first-person player, shared by the player tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/store/SaveStore.h"
#include "game/core/MMStatsHolder.h"
#include "game/player/camerarotate.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "platform/input/InputLayer.h"

namespace player_test {

// A power of two, so frame times and the times they add up to are exact.
constexpr double kFrame = 1.0 / 64.0;

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::MMStatsHolder::Instance = nullptr;
        world.clock().setFixedDeltaTime(static_cast<float>(kFrame));
        engine::log().clear();
    }
    void TearDown() override { game::MMStatsHolder::Instance = nullptr; }

    engine::PhysicsWorld& physics() { return world.system<engine::PhysicsWorld>(); }
    platform::InputLayer& input() { return platform::InputLayer::of(world); }

    engine::BoxCollider* box(const std::string& name, engine::Vec3 position, engine::Vec3 size) {
        auto* o = world.createObject(name);
        o->setPosition(position);
        auto* b = o->addComponent<engine::BoxCollider>();
        b->size = size;
        physics().syncTransforms();
        return b;
    }
    // A wide slab whose top is at y = 0.
    engine::BoxCollider* floor() { return box("Floor", {0, -0.5f, 0}, {200, 1, 200}); }

    // The player object as a level authors it: capsule, controller, yaw on the body, pitch on the camera.
    game::playercontroller* makePlayer(engine::Vec3 foot = {0, 0, 0}) {
        player = world.createObject("Player");
        player->setTag("Player");
        player->setPosition(foot);
        auto* cc = player->addComponent<engine::CharacterController>();
        cc->radius = 0.4f;
        cc->height = 2;
        cc->center = {0, 1, 0};
        camera = world.createObject("LookCamera", player);
        camera->setTag("MainCamera");
        camera->setLocalPosition({0, 1.75f, 0});
        camera->addComponent<engine::Camera>();
        look = camera->addComponent<game::camerarotate>();
        yaw = player->addComponent<game::playerrotate>();
        auto* pc = player->addComponent<game::playercontroller>();
        pc->mycamera = camera;
        pc->recoilCamera = camera;
        physics().syncTransforms();
        return pc;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    // Lets the player drop onto the floor and come to rest.
    void settle() { frames(16); }

    engine::World world;
    engine::GameObject* player = nullptr;
    engine::GameObject* camera = nullptr;
    game::camerarotate* look = nullptr;
    game::playerrotate* yaw = nullptr;
};

}  // namespace player_test
