// WeaponContentTest.cpp -- the shipped weapons: every slot of the player template is a real weapon of its kind,
// with a model, sounds, clips, a wheel picture and tuning that keeps the guns apart and fair.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/core/GameManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/PlayerControllerWrapperScript.h"
#include "game/player/RPG.h"
#include "game/player/arrow.h"
#include "game/player/bottle.h"
#include "game/player/genericShooter.h"
#include "game/player/grenade.h"
#include "game/player/minigun.h"
#include "game/player/molotov.h"
#include "game/player/raycastfire.h"
#include "game/player/remotebomb.h"
#include "game/player/remoter.h"
#include "game/player/rocket.h"
#include "game/player/throwgrenade.h"
#include "game/player/weaponselector.h"
#include "game/world/explosionForce.h"
#include "tests/game/player/ShippedPlayerRange.h"
#include "platform/input/InputLayer.h"

namespace game_player_test {

// Checks the shipped weapons in two ways. The fixture tests load the Player template and read its
// weapon objects, clips, projectiles and wheel pictures without stepping the world. The later
// tests build a ShippedPlayerRange, spawn a copy of the player, let the draw finish, press Fire1
// and look at what reached this dummy or what the bomb did. The slot index ties it all together:
// it picks the weapon from the selector, its expected class from kClass and the exemptions that
// class gets.
class WeaponContentDummy : public engine::Component {
    FPS_COMPONENT(WeaponContentDummy, engine::Component)
public:
    // One entry per Damage call, in order, so a test can check the size of each blow rather than
    // just the sum.
    std::vector<float> hits;
    void Damage(float amount) { hits.push_back(amount); }
};

// Publishes Damage under its name, so the dummy can be hurt by code that knows nothing of this
// test class.
void WeaponContentDummy::reflect(engine::TypeBuilder<WeaponContentDummy>& t) {
    t.op("Damage", &WeaponContentDummy::Damage);
}
FPS_REGISTER(WeaponContentDummy)

}  // namespace game_player_test

namespace {

// Must agree with the rows of kClass and with the selector's own list, which SetUp asserts. Too
// few names in kClass would leave null pointers at its end, and building a std::string from one is
// undefined.
constexpr std::size_t kSlots = 33;
// The index of "remoter" in kClass. The slot is exempt from the damage and reload-clip rules below
// and is left out of the firing suite, so moving the weapon means changing this, the table and the
// suite's list together.
constexpr int kRemoteBomb = 31;

// The kind of weapon in each slot; the shop, the pickups and the saved "EquipedWeaponID" name slots by id.
const char* const kClass[kSlots] = {
    "knife",        "baseballbat",    "revolver",  "chainsaw",       "genericShooter", "flashlight",
    "akimboShooter", "genericShooter", "shield",    "shotgun",        "blaster",        "Thumper",
    "slugger",      "genericShooter", "genericShooter", "AutoShooter", "genericShooter", "genericShooter",
    "AutoShooter",  "machinegun",     "minigun",   "flamethrower",   "machinegun",     "bow",
    "AutoShooter",  "crossbow",       "sniper",    "sniper",         "RPG",            "RPG",
    "molotov",      "remoter",        "pulser"};

// Goes by the names in kClass, so it is true for slots 0, 1, 3, 5 and 8. A new hand weapon has to
// be added here, or the tests will ask it for a muzzle flash, a magazine and a reload.
bool isMelee(const std::string& cls) {
    return cls == "knife" || cls == "baseballbat" || cls == "flashlight" || cls == "chainsaw" || cls == "shield";
}

class WeaponContentTest : public ::testing::Test {
protected:
    // The content directory is set before the template is asked for. A fatal failure here makes
    // gtest skip the test body, which is why the tests use player and selector without checking
    // them again.
    void SetUp() override {
        world.setContentDir(FPS_CONTENT_DIR);
        std::string error;
        player = world.templates().get("Player", &error);
        ASSERT_NE(player, nullptr) << error;
        selector = player->getComponent<game::weaponselector>();
        ASSERT_NE(selector, nullptr);
        ASSERT_EQ(selector->Weapons.size(), kSlots);
    }
    // Looks up by the base class yet returns the derived weapon, which lets callers read the real
    // type name or dynamic_cast the result. Null means an empty slot or an object with no shooter
    // on it.
    game::genericShooter* weapon(std::size_t slot) const {
        return selector->Weapons[slot] ? selector->Weapons[slot]->getComponent<game::genericShooter>() : nullptr;
    }
    // A missing clip is recorded as a failure and measured as 0, so the calling test goes on to
    // the next weapon. Callers that divide by the length must rule out 0 first.
    float clipLength(const std::string& name) {
        std::string error;
        auto c = engine::AnimationLibrary::of(world).clip(name, &error);
        EXPECT_NE(c, nullptr) << name << ": " << error;
        return c ? c->length() : 0;
    }
    engine::World world;
    engine::GameObject* player = nullptr;
    game::weaponselector* selector = nullptr;
};

TEST_F(WeaponContentTest, EverySlotIsItsOwnKindOfWeapon) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < kSlots; ++i) {
        game::genericShooter* w = weapon(i);
        ASSERT_NE(w, nullptr) << i;
        EXPECT_EQ(w->typeInfo().name(), kClass[i]) << i;
        // insert reports false for a name already in the set, so two slots sharing an object name
        // fail at the second one.
        EXPECT_TRUE(names.insert(w->gameObject()->name()).second) << w->gameObject()->name();
        // Searching backwards from position 0 can match only at the very start: "Weapon7" is
        // refused, while "myWeapon" would pass.
        EXPECT_EQ(w->gameObject()->name().rfind("Weapon", 0), std::string::npos) << "placeholder in slot " << i;
    }
    // Slot 17 is pinned by name because it is the starting weapon that WeaponDummyTest equips.
    EXPECT_EQ(selector->Weapons[17]->name(), "arms@carbine");
}

TEST_F(WeaponContentTest, EveryWeaponHasAModelOfPartsOnTheWeaponLayer) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        engine::GameObject* o = selector->Weapons[i].get();
        engine::GameObject* model = o->find("Model");
        ASSERT_NE(model, nullptr) << i;
        const auto parts = model->getComponentsInChildren<engine::MeshRenderer>(true);
        EXPECT_GE(parts.size(), 4u) << o->name();
        // Layer 8 is the layer that the projectile and hitscan masks are checked to leave out. A
        // part on another layer could get in the way of the player's own shots.
        for (const auto* p : parts) EXPECT_EQ(p->gameObject()->layer(), 8) << o->name() << "/" << p->gameObject()->name();
    }
}

TEST_F(WeaponContentTest, EveryWeaponSoundsAndMovesWithClipsOfSaneLength) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        game::genericShooter* w = weapon(i);
        const std::string cls = kClass[i];
        const std::string& name = w->gameObject()->name();
        EXPECT_TRUE(w->fireSound) << name;
        EXPECT_TRUE(w->readySound) << name;
        EXPECT_TRUE(w->emptySound) << name;
        EXPECT_TRUE(w->myAudioSource) << name;
        EXPECT_TRUE(w->fireAudioSource) << name;
        EXPECT_NE(w->gameObject()->getComponent<engine::Animation>(), nullptr) << name;
        const float ready = clipLength(w->readyAnim);
        // The draw must be over well before a player expects to shoot.
        EXPECT_GT(ready, 0.1f) << name;
        EXPECT_LE(ready, 0.6f) << name;
        EXPECT_GT(clipLength(w->hideAnim), 0) << name;
        // Hand weapons need no fire or reload clip. The minigun leaves here too, since its rate of
        // fire comes from shotinterval and not from a clip.
        if (isMelee(cls) || cls == "minigun") continue;
        const float fire = clipLength(w->fireAnim);
        EXPECT_GE(fire, 0.04f) << name;
        EXPECT_LE(fire, 1.2f) << name;
        // The shotgun is held to the fire clip limits above, but not to a single reload clip or
        // reload sound.
        if (cls == "shotgun") continue;
        EXPECT_TRUE(w->reloadSound) << name;
        // The remote bomb is measured by its ready clip instead, with the lower floor of 0.1 s to
        // match. That clip has already been held to 0.6 s, well under the reload ceiling.
        const float reload = clipLength(i == kRemoteBomb ? w->readyAnim : w->reloadAnim);
        EXPECT_GE(reload, i == kRemoteBomb ? 0.1f : 0.6f) << name;
        EXPECT_LE(reload, 4.5f) << name;
    }
}

TEST_F(WeaponContentTest, EveryGunFlashesAtTheMuzzleAndBrassGunsEjectShells) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        game::genericShooter* w = weapon(i);
        const std::string cls = kClass[i];
        const std::string& name = w->gameObject()->name();
        ASSERT_TRUE(w->muzzle) << name;
        const bool flashes = !isMelee(cls) && cls != "flamethrower" && cls != "remoter" && cls != "molotov" &&
                             cls != "bow" && cls != "crossbow";
        if (flashes) {
            EXPECT_NE(w->muzzle->getComponentInChildren<engine::ParticleSystem>(true), nullptr) << name;
        }
        // A shell is optional, but a weapon that has one also needs a place to eject it from and
        // particles to show it.
        if (w->shell) {
            EXPECT_TRUE(w->shellPos) << name;
            EXPECT_NE(w->shell->getComponentInChildren<engine::ParticleSystem>(true), nullptr) << name;
        }
    }
    // Without these two fixed slots the optional check above would still pass if every gun had
    // lost its shell.
    EXPECT_TRUE(weapon(17)->shell);
    EXPECT_TRUE(weapon(4)->shell);
}

TEST_F(WeaponContentTest, TuningIsSaneAndKeepsTheGunsApart) {
    // Damage, shot interval, loaded rounds and projectiles per shot. Two guns clash only when all
    // four are exactly equal; a difference in one is enough.
    std::set<std::tuple<float, float, int, int>> feel;
    for (std::size_t i = 0; i < kSlots; ++i) {
        game::genericShooter* w = weapon(i);
        const std::string cls = kClass[i];
        const std::string& name = w->gameObject()->name();
        EXPECT_GE(w->spreadNormal, w->spreadAim) << name;
        EXPECT_GE(w->spreadAim, 0) << name;
        EXPECT_LE(w->spreadNormal, 0.12f) << name;
        EXPECT_LT(w->aimFOV, w->normalFOV) << name;
        EXPECT_LE(w->weaponaimFOV, w->weaponnormalFOV) << name;
        EXPECT_GE(w->projectilecount, 1) << name;
        // Hand weapons carry no rounds and reach at most 4 units. The damage rate rules are
        // skipped for them, as their blow is the hitscan's fixed melee damage.
        if (isMelee(cls)) {
            EXPECT_EQ(w->currentammo, 0) << name;
            EXPECT_LE(w->range, 4) << name;
            continue;
        }
        EXPECT_GE(w->currentammo, 1) << name;
        EXPECT_GE(w->ammo, w->currentammo) << name;
        EXPECT_GT(w->range, 0) << name;
        if (static_cast<int>(i) == kRemoteBomb) continue;
        EXPECT_GT(w->damage, 0) << name;
        auto* rotary = dynamic_cast<game::minigun*>(w);
        // The length of the fire clip stands for the time between shots, except on the minigun,
        // which has its own interval. The assert below keeps a missing clip's 0 out of the
        // division.
        const float interval = rotary ? rotary->shotinterval : clipLength(w->fireAnim);
        ASSERT_GT(interval, 0) << name;
        // Counts every projectile of a shot as a hit and ignores reloads. For example, 8 pellets
        // of 10 damage every 0.5 s give 160, inside the 90 to 700 band.
        const float dps = w->damage * static_cast<float>(w->projectilecount) / interval;
        // Fair: nothing hits like a wet noodle, nothing outguns everything else by far.
        EXPECT_GE(dps, 90) << name;
        EXPECT_LE(dps, 700) << name;
        EXPECT_TRUE(feel.emplace(w->damage, interval, w->currentammo, w->projectilecount).second)
            << name << " plays exactly like another slot";
    }
}

TEST_F(WeaponContentTest, LaunchersCarryProjectilesThatHitLikeTheirWeapon) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        // Selects by inheritance rather than by slot, so a weapon class derived from RPG is
        // covered wherever it sits, and the rest are passed over.
        auto* launcher = dynamic_cast<game::RPG*>(weapon(i));
        if (!launcher) continue;
        const std::string& name = launcher->gameObject()->name();
        ASSERT_TRUE(launcher->projectile) << name;
        EXPECT_TRUE(launcher->projectilePos) << name;
        engine::GameObject* p = launcher->projectile.get();
        if (auto* shaft = p->getComponent<game::arrow>()) {
            // The arrow holds a damage number of its own, separate from the launcher's, so tuning
            // one means changing the other.
            EXPECT_FLOAT_EQ(shaft->damage, launcher->damage) << name;
            // 1 << 8 is the bit of layer 8, the layer of the weapon models; a zero result means
            // the arrow's mask ignores them.
            EXPECT_EQ(shaft->mask & (1 << 8), 0) << name;
        } else {
            auto* r = p->getComponent<game::rocket>();
            ASSERT_NE(r, nullptr) << name;
            EXPECT_TRUE(r->explosion) << name;
            EXPECT_EQ(r->mask & (1 << 8), 0) << name;
        }
    }
    // The molotov throws a bottle, which is neither an arrow nor a rocket, so slot 30 is checked
    // apart from the loop.
    auto* fireBottle = dynamic_cast<game::molotov*>(weapon(30));
    ASSERT_NE(fireBottle, nullptr);
    ASSERT_TRUE(fireBottle->projectile);
    auto* b = fireBottle->projectile->getComponent<game::bottle>();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->damage, fireBottle->damage);
    EXPECT_TRUE(b->explosion);
}

// Only the wiring is checked here; the placing and the blast are played through in
// WeaponContentBombTest.
TEST_F(WeaponContentTest, RemoteBombPlacesABombThatBlowsAndHandsBackThePreviousWeapon) {
    auto* bomb = dynamic_cast<game::remoter*>(weapon(kRemoteBomb));
    ASSERT_NE(bomb, nullptr);
    ASSERT_TRUE(bomb->bombprefab);
    auto* charge = bomb->bombprefab->getComponent<game::remotebomb>();
    ASSERT_NE(charge, nullptr);
    EXPECT_TRUE(charge->explosion);
    EXPECT_TRUE(bomb->handbomb);
    EXPECT_TRUE(bomb->bombposition);
    EXPECT_TRUE(bomb->PCWS);
    EXPECT_TRUE(bomb->placeSound);
    EXPECT_GT(clipLength(bomb->placeAnim), 0);
    // A plain bomb in the template; objective levels author their message on their own copy.
    EXPECT_TRUE(bomb->messageOnRemoteThrow.empty());
}

TEST_F(WeaponContentTest, HitscanAndGrenadesAreWiredToTheirEffects) {
    auto* rig = player->getComponentInChildren<game::raycastfire>(true);
    ASSERT_NE(rig, nullptr);
    // Walks the addresses of the fields so that none is copied. The braced list needs them all to
    // have the same type.
    for (const auto* r : {&rig->lineprefab, &rig->impactnormal, &rig->impactconcrete, &rig->impactwood,
                          &rig->impactblood, &rig->impactwater, &rig->impactmetal, &rig->impactglass,
                          &rig->impactmelee, &rig->impactnodecal})
        EXPECT_TRUE(*r);
    EXPECT_EQ(rig->mask & (1 << 8), 0);
    auto* thrower = player->getComponentInChildren<game::throwgrenade>(true);
    ASSERT_NE(thrower, nullptr);
    ASSERT_TRUE(thrower->grenade);
    auto* g = thrower->grenade->getComponent<game::grenade>();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->explosion);
    // Compares identity, not content: every slot, hand weapons included, must point to the one
    // thrower object found above.
    for (std::size_t i = 0; i < kSlots; ++i) EXPECT_EQ(weapon(i)->grenadethrower.get(), thrower->gameObject()) << i;
}

TEST_F(WeaponContentTest, TheWheelHasAReadablePictureForEverySlot) {
    ASSERT_EQ(selector->weaponsprites.size(), kSlots);
    std::set<std::string> seen;
    for (const std::string& picture : selector->weaponsprites) {
        EXPECT_TRUE(seen.insert(picture).second) << picture;
        const std::filesystem::path file = std::filesystem::path(FPS_CONTENT_DIR) / "pictures" / (picture + ".png");
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        // The first 24 bytes of a PNG are an 8-byte signature, the header chunk's length and type
        // at 8 and 12, then width at 16 and height at 20. The zero fill makes a file that is too
        // short fail the checks below.
        unsigned char head[24] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG") << file;
        // PNG stores numbers with the high byte first, so the bytes 0, 0, 0, 128 read as 128. Each
        // byte is widened before the shift, because a shift by 24 in a plain int could run into
        // the sign bit.
        const auto be32 = [&](int at) {
            return static_cast<std::uint32_t>(head[at]) << 24 | static_cast<std::uint32_t>(head[at + 1]) << 16 |
                   static_cast<std::uint32_t>(head[at + 2]) << 8 | static_cast<std::uint32_t>(head[at + 3]);
        };
        EXPECT_EQ(be32(16), 128u) << file;
        EXPECT_EQ(be32(20), 64u) << file;
    }
}

// Every weapon, drawn from the template into a small level, hurts a dummy in front of the player by whole hits.
class WeaponContentFireTest : public ::testing::TestWithParam<int> {};

TEST_P(WeaponContentFireTest, DrawnWeaponHurtsWhatItIsPointedAt) {
    const int slot = GetParam();
    // Cleared before the range is built, so that errors from setting it up and loading the player
    // count against this weapon, while those of earlier tests do not.
    engine::log().clear();
    const std::string cls = kClass[slot];
    constexpr double kFrame = game_player_test::ShippedPlayerRange::kFrame;
    game_player_test::ShippedPlayerRange range(slot);
    engine::World& level = range.world;
    // The box is 0.5 deep and centred on the distance, so its near face is at 1.95 for hand
    // weapons and 7.75 for the rest. At 3.5 high around 1.75 it stands from the floor upwards,
    // which forgives spread and drop.
    auto* dummy = range.target<game_player_test::WeaponContentDummy>(isMelee(cls) ? 2.2f : 8.0f, {2, 3.5f, 0.5f});
    engine::GameObject* p = range.spawnPlayer();
    ASSERT_NE(p, nullptr);
    // 96 frames, far more than the 0.6 s allowed for a ready clip, so the weapon must be ready to
    // fire by now.
    level.advanceGameSeconds(1.5, kFrame);
    // Taken from the spawned copy; the weapons of the template are not the ones being fired.
    game::genericShooter* w = p->getComponent<game::weaponselector>()->Weapons[static_cast<std::size_t>(slot)]
                                  ->getComponent<game::genericShooter>();
    ASSERT_TRUE(w->gameObject()->activeInHierarchy());
    EXPECT_TRUE(w->canfire);
    platform::InputLayer::of(level).hold("Fire1");
    level.advanceGameSeconds(1.0, kFrame);
    platform::InputLayer::of(level).release("Fire1");
    // Gives projectiles still in flight after the release time to reach the box.
    level.advanceGameSeconds(1.0, kFrame);
    ASSERT_FALSE(dummy->hits.empty()) << w->gameObject()->name();
    // Blades strike with the hitscan's melee blow; everything else by its own damage.
    const float perHit = isMelee(cls) ? game::raycastfire::kMeleeDamage : w->damage;
    // Each hit is compared alone, so the number of shots a weapon manages in the second does not
    // matter.
    for (float h : dummy->hits) EXPECT_FLOAT_EQ(h, perHit) << w->gameObject()->name();
    for (const auto& line : engine::log().lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << w->gameObject()->name() << ": " << line.text;
}

TEST(WeaponContentBombTest, ShippedRemoteBombSticksToTheWallAheadAndBlowsOnTheSecondPress) {
    constexpr double kFrame = game_player_test::ShippedPlayerRange::kFrame;
    game_player_test::ShippedPlayerRange range(kRemoteBomb);
    engine::World& level = range.world;
    engine::log().clear();
    auto* wall = range.target<game_player_test::WeaponContentDummy>(1.2f, {3, 2, 0.2f});
    engine::GameObject* p = range.spawnPlayer();
    ASSERT_NE(p, nullptr);
    level.advanceGameSeconds(1.5, kFrame);
    auto* bomb = dynamic_cast<game::remoter*>(
        p->getComponent<game::weaponselector>()->Weapons[kRemoteBomb]->getComponent<game::genericShooter>());
    ASSERT_NE(bomb, nullptr);
    // Read before the first press, so the check after it measures exactly one bomb used.
    const int inHand = bomb->currentammo;
    // Keeps the button down for a single frame, then runs `settle` more seconds of game time, so
    // each call is one separate press.
    auto press = [&](double settle) {
        platform::InputLayer::of(level).hold("Fire1");
        level.step(kFrame);
        platform::InputLayer::of(level).release("Fire1");
        level.advanceGameSeconds(settle, kFrame);
    };
    press(1.5);
    ASSERT_TRUE(bomb->bombready);
    ASSERT_TRUE(bomb->bombInstance);
    // Sticking means becoming a child of the wall, so the bomb would follow it.
    EXPECT_EQ(bomb->bombInstance->parent(), wall->gameObject());
    EXPECT_EQ(bomb->currentammo, inHand - 1);
    // The second press sets off the bomb with a delay: it must still be there after about 0.1 s
    // and be gone a second later.
    press(0.1);
    EXPECT_TRUE(bomb->bombInstance);
    level.advanceGameSeconds(1.0, kFrame);
    EXPECT_FALSE(bomb->bombInstance);
    EXPECT_NE(level.findObjectOfType<game::explosionForce>(), nullptr);
    // The detonation reloads from the reserve; a plain bomb ends nothing.
    level.advanceGameSeconds(1.5, kFrame);
    EXPECT_EQ(bomb->currentammo, bomb->clipSize);
    EXPECT_FALSE(bomb->isOnce);
    for (const auto& line : engine::log().lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// The remote bomb hurts through its blast, which spares everything off the enemy layer; it has its own tests.
INSTANTIATE_TEST_SUITE_P(Slots, WeaponContentFireTest, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                                                         15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                                                         26, 27, 28, 29, 30, 32));

}  // namespace
