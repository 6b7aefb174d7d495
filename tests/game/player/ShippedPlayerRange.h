// ShippedPlayerRange.h -- a firing range on the shipped content: the HUD manager, a floor, a target box in front
// of the player, and the player copied from its template with a chosen weapon slot equipped.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/store/SaveStore.h"
#include "game/core/GameInstances.h"
#include "game/core/GameManagerScript.h"
#include "game/hud/UIManagerScript.h"

namespace game_player_test {

class ShippedPlayerRange {
public:
    static constexpr double kFrame = 1.0 / 64.0;

    explicit ShippedPlayerRange(int slot) {
        game::forgetInstances();
        world.setContentDir(FPS_CONTENT_DIR);
        world.clock().setFixedDeltaTime(static_cast<float>(kFrame));
        world.createObject("HUD")->addComponent<game::UIManagerScript>();
        world.store().setInt("EquipedWeaponID", slot);
        auto* floorObject = world.createObject("Floor");
        floorObject->setPosition({0, -0.5f, 0});
        floorObject->addComponent<engine::BoxCollider>()->size = {60, 1, 60};
    }
    ~ShippedPlayerRange() { game::forgetInstances(); }
    ShippedPlayerRange(const ShippedPlayerRange&) = delete;
    ShippedPlayerRange& operator=(const ShippedPlayerRange&) = delete;

    // A box `size` big at eye height, `distance` ahead of where the player stands, carrying a `T`.
    template <class T>
    T* target(float distance, const engine::Vec3& size) {
        auto* o = world.createObject("Dummy");
        o->setPosition({0, 1.75f, distance});
        o->addComponent<engine::BoxCollider>()->size = size;
        world.system<engine::PhysicsWorld>().syncTransforms();
        return o->addComponent<T>();
    }
    // The player from its template at the origin, looking along +z; null (with a failure) when it cannot load.
    engine::GameObject* spawnPlayer() {
        std::string error;
        engine::GameObject* tmpl = world.templates().get("Player", &error);
        if (!tmpl) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        engine::GameObject* p = world.instantiate(*tmpl, engine::Vec3{0, 0, 0}, engine::Quat::identity());
        p->setActive(true);
        return p;
    }

    engine::World world;
};

}  // namespace game_player_test
