// WeaponTemplateTest.cpp -- the player template's weapon slots: one weapon per slot id, drawn and fired in a level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/store/SaveStore.h"
#include "game/core/GameManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/genericShooter.h"
#include "game/player/playercontroller.h"
#include "game/player/raycastfire.h"
#include "game/player/sniper.h"
#include "game/player/weaponselector.h"
#include "platform/input/InputLayer.h"
#include "tests/game/player/ShippedPlayerRange.h"

namespace game_player_test {

class WeaponTemplateDummy : public engine::Component {
    FPS_COMPONENT(WeaponTemplateDummy, engine::Component)
public:
    // Holds the whole damage record: tests subtract it from 100000 to get the health lost.
    float health = 100000;
    void Damage(float amount) { health -= amount; }
};

// Registers Damage by name, so that weapons can reach the dummy through a message.
void WeaponTemplateDummy::reflect(engine::TypeBuilder<WeaponTemplateDummy>& t) {
    t.field("health", &WeaponTemplateDummy::health).op("Damage", &WeaponTemplateDummy::Damage);
}
FPS_REGISTER(WeaponTemplateDummy)

}  // namespace game_player_test

namespace {

// A power of two, so it is exact in binary and 64 steps add up to one second without rounding
// drift.
constexpr double kFrame = 1.0 / 64.0;

class WeaponTemplateTest : public ::testing::Test {
protected:
    // Stores the slot before spawning, because the player has to find the saved weapon id when it
    // is created. Returns null if the spawn fails, hence the asserts in the callers.
    engine::GameObject* spawnPlayer(int slot) {
        world.store().setInt("EquipedWeaponID", slot);
        return range.spawnPlayer();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    // Must stay declared above the world reference, which is bound to a member of it; members are
    // initialised in declaration order.
    game_player_test::ShippedPlayerRange range{17};
    engine::World& world = range.world;
};

TEST_F(WeaponTemplateTest, EverySlotHoldsAWeapon) {
    engine::GameObject* p = spawnPlayer(17);
    ASSERT_NE(p, nullptr);
    auto* selector = p->getComponent<game::weaponselector>();
    // The size is asserted, not just expected, because the fixed indices below, up to 28, would
    // otherwise read past the end.
    ASSERT_EQ(selector->Weapons.size(), 33u);
    for (std::size_t i = 0; i < selector->Weapons.size(); ++i) {
        ASSERT_TRUE(selector->Weapons[i]) << i;
        EXPECT_NE(selector->Weapons[i]->getComponent<game::genericShooter>(), nullptr) << i;
    }
    EXPECT_EQ(selector->Weapons[17]->name(), "arms@carbine");
    struct Slot {
        std::size_t id;
        const char* type;
    };
    // The lookup asks for genericShooter but the names differ, so the special weapons are found
    // through their base type and typeInfo reports the actual one.
    for (const Slot s : {Slot{0, "knife"}, Slot{2, "revolver"}, Slot{6, "akimboShooter"}, Slot{17, "genericShooter"},
                         Slot{26, "sniper"}, Slot{28, "RPG"}}) {
        auto* w = selector->Weapons[s.id]->getComponent<game::genericShooter>();
        ASSERT_NE(w, nullptr) << s.id;
        EXPECT_EQ(w->typeInfo().name(), s.type) << s.id;
    }
    frames(8);
    // Every authored reference of the slots resolves inside the copy.
    for (const auto& line : engine::log().lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// Follows one burst through magazine, target, player and selector. The slot shows 30 loaded and 90
// in reserve after the draw.
TEST_F(WeaponTemplateTest, StartingCarbineFiresAtWhatTheEyeSees) {
    engine::GameObject* p = spawnPlayer(17);
    ASSERT_NE(p, nullptr);
    auto* target = world.createObject("Dummy");
    target->setPosition({0, 1.75f, 8});
    target->addComponent<engine::BoxCollider>()->size = {2, 2, 0.5f};
    auto* dummy = target->addComponent<game_player_test::WeaponTemplateDummy>();
    // Hands the dummy's new position and box to the physics world before any step runs.
    world.system<engine::PhysicsWorld>().syncTransforms();
    // One second of game time, so the draw is over before the trigger is held.
    frames(64);
    auto* selector = p->getComponent<game::weaponselector>();
    engine::GameObject* carbine = selector->Weapons[17].get();
    ASSERT_TRUE(carbine->activeSelf());
    auto* gun = carbine->getComponent<game::genericShooter>();
    EXPECT_EQ(gun->currentammo, 30);
    EXPECT_EQ(gun->ammo, 90);
    EXPECT_EQ(selector->WeaponsAmmo[17], 90);

    auto* pc = p->getComponent<game::playercontroller>();
    // Kept to show that the player's own shots do not hurt the player.
    const float hp = pc->hitpoints;
    platform::InputLayer::of(world).hold("Fire1");
    frames(5);
    platform::InputLayer::of(world).release("Fire1");
    frames(1);
    // Shots are derived from the rounds missing from the magazine. The damage check then needs
    // each round to hit: 2 rounds gone must cost exactly twice the gun's damage.
    const int shots = 30 - gun->currentammo;
    EXPECT_GT(shots, 0);
    EXPECT_FLOAT_EQ(100000 - dummy->health, gun->damage * static_cast<float>(shots));
    EXPECT_FLOAT_EQ(pc->hitpoints, hp);
    // The selector keeps its own copy of the loaded count, which has to follow the gun.
    EXPECT_EQ(selector->currentammo, gun->currentammo);
}

// Runs a blade, a rifle and a launcher through the same steps. The number of hits is left open;
// the loss just has to be a whole multiple of the damage per hit.
TEST_F(WeaponTemplateTest, EachKindOfSlotHurtsWhatItIsPointedAt) {
    struct Case {
        int slot;
        float distance;
        float damagePerHit;
    };
    // Blade at arm's length, the rifle and the launcher further off (out of the rocket's own blast).
    for (const Case c : {Case{0, 2.5f, 1000}, Case{17, 8, 40}, Case{28, 8, 300}}) {
        // A new range for each case keeps targets, saved slot and held input from leaking into the
        // next one.
        game_player_test::ShippedPlayerRange caseRange(c.slot);
        engine::World& level = caseRange.world;
        auto* dummy = caseRange.target<game_player_test::WeaponTemplateDummy>(c.distance, {2, 2, 0.5f});
        engine::GameObject* p = caseRange.spawnPlayer();
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 64; ++i) level.step(kFrame);
        auto* pc = p->getComponent<game::playercontroller>();
        const float hp = pc->hitpoints;
        platform::InputLayer::of(level).hold("Fire1");
        for (int i = 0; i < 8; ++i) level.step(kFrame);
        platform::InputLayer::of(level).release("Fire1");
        // Another 40 frames, 0.625 seconds, give a slow projectile time to arrive after the
        // trigger is released.
        for (int i = 0; i < 40; ++i) level.step(kFrame);
        const float lost = 100000 - dummy->health;
        // Needed beside the remainder check, since a loss of zero also leaves no remainder.
        EXPECT_GT(lost, 0) << c.slot;
        // For slot 17 three hits cost 120, and 120 modulo 40 is 0; a loss of 50 would leave 10 and
        // fail.
        EXPECT_NEAR(std::fmod(lost, c.damagePerHit), 0, 1e-3) << c.slot;
        EXPECT_FLOAT_EQ(pc->hitpoints, hp) << c.slot;
    }
}

}  // namespace
