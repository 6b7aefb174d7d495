// WeaponRigFixture.h -- a firing rig for weapon tests: HUD manager, the hitscan component and fixed frames.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/raycastfire.h"
#include "platform/input/InputLayer.h"

namespace game_player_test {

class WeaponRigFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64.0;

    void SetUp() override {
        engine::log().clear();
        game::GameManagerScript::Instance = nullptr;
        game::UIManagerScript::Insatnce = nullptr;
        world.clock().setFixedDeltaTime(static_cast<float>(kFrame));
        world.createObject("HUD")->addComponent<game::UIManagerScript>();
        rig = world.createObject("Rig");
        rig->setPosition({0, 1, 0});
        firer = rig->addComponent<game::raycastfire>();
    }
    void TearDown() override {
        game::GameManagerScript::Instance = nullptr;
        game::UIManagerScript::Insatnce = nullptr;
    }
    // A weapon on the rig with a loaded magazine and no spread, still switched off so a test can add to it.
    template <class W>
    W* placeWeapon(const char* name, int magazine, int reserve) {
        auto* o = world.createObject(name);
        o->setActive(false);
        auto* w = o->addComponent<W>();
        w->rayfirer = rig;
        w->currentammo = magazine;
        w->ammo = reserve;
        w->spreadNormal = 0;
        w->spreadAim = 0;
        w->inaccuracy = 0;
        return w;
    }
    // Switches the weapon on in its hip pose.
    template <class W>
    W* draw(W* w) {
        w->gameObject()->setActive(true);
        w->gameObject()->sendMessage("doNormal", {}, engine::MessageScope::Broadcast, false);
        return w;
    }
    // A box target in front of the rig carrying a test component `T`.
    template <class T>
    T* placeTarget(float distance, const std::string& tag, int layer) {
        auto* o = world.createObject("Dummy");
        o->setTag(tag);
        o->setLayer(layer);
        o->setPosition({0, 1, distance});
        o->addComponent<engine::BoxCollider>()->size = {2, 2, 0.5f};
        world.system<engine::PhysicsWorld>().syncTransforms();
        return o->addComponent<T>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    platform::InputLayer& input() { return platform::InputLayer::of(world); }

    engine::World world;
    engine::GameObject* rig = nullptr;
    game::raycastfire* firer = nullptr;
};

}  // namespace game_player_test
