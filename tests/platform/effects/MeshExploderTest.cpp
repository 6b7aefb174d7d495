// MeshExploderTest.cpp -- a crate breaks into loose pieces that fly out, fall and go away.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "platform/effects/MeshExploder.h"

namespace {

constexpr double kFrame = engine::kDefaultFrameTime;

// Explodes a crate above a floor, then checks the world at three moments: right after the break,
// one second later with the pieces scattered, and after seven seconds when they must be gone.
TEST(MeshExploderTest, CrateBreaksIntoPiecesThatScatterAndExpire) {
    engine::World world;
    auto* floor = world.createObject("Floor");
    floor->setLocalScale({50, 1, 50});
    // For a box of unit size, thickness 1 centred at -0.5 puts the top of the floor at y 0.
    floor->setPosition({0, -0.5f, 0});
    floor->addComponent<engine::BoxCollider>();
    auto* crate = world.createObject("Crate");
    crate->setPosition({0, 1, 0});
    auto* mesh = crate->addComponent<engine::MeshRenderer>();
    mesh->material.color = engine::Color{0.6f, 0.4f, 0.2f, 1};
    crate->addComponent<engine::BoxCollider>();
    auto* exploder = crate->addComponent<platform::MeshExploder>();
    // Counted along each axis, so 2 gives 2 x 2 x 2 = 8 pieces.
    exploder->pieces = 2;
    exploder->Explode();
    exploder->Explode();  // once only
    // Neither floor nor crate has a Rigidbody, so each one found is a piece. A second explosion
    // would show up as 16.
    auto pieces = world.findObjectsOfType<engine::Rigidbody>();
    ASSERT_EQ(pieces.size(), 8u);
    EXPECT_FALSE(mesh->enabled());
    EXPECT_FALSE(crate->getComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(world.system<engine::PhysicsWorld>().raycast({0, 5, 0}, {0, -1, 0}, 3.0f)) << "the crate no longer blocks";
    world.advanceGameSeconds(1.0, kFrame);
    float spread = 0;
    // Searched afresh, as pointers from before the step could belong to destroyed pieces. If none
    // were left, spread would stay 0 and fail below.
    for (auto* p : world.findObjectsOfType<engine::Rigidbody>()) {
        spread = std::max(spread, std::abs(p->gameObject()->position().x));
        EXPECT_GT(p->gameObject()->position().y, -0.5f) << "pieces land on the floor";
        EXPECT_EQ(p->getComponent<engine::MeshRenderer>()->material.color.r, 0.6f);
    }
    EXPECT_GT(spread, 0.5f);
    world.advanceGameSeconds(6.0, kFrame);
    EXPECT_TRUE(world.findObjectsOfType<engine::Rigidbody>().empty());
}

}  // namespace
