// AiTestSupport.h -- the arena fixture and small recording components the AI tests are written with.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "platform/ai/AiBrain.h"

namespace aitest {

// Records the damage messages an object receives, in order, as "Record 3" / "Damage 12.5" / "Single 40".
class AiTestTarget : public engine::Component {
    FPS_COMPONENT(AiTestTarget, engine::Component)
  public:
    std::vector<std::string> received;
    float damageTaken = 0;
    int damageCount = 0;
    void Damage(float amount);
    void RecordhitByEnemyID(int id);
    void SingleHitBoxDamage(float amount);
};

// A stand-in for the game's health component: loses health on "Damage", kills the brain at 0 and counts the
// kill for the other side.
class AiTestHealth : public engine::Component {
    FPS_COMPONENT(AiTestHealth, engine::Component)
  public:
    float health = 100;
    int lastShooter = -1;
    bool dead = false;
    void Damage(float amount);
    void RecordhitByEnemyID(int id) { lastShooter = id; }
    // Kills by the side that made them, and the order deaths happened in ("team:name by shooter index").
    static int kills[2];
    static std::vector<std::string> deaths;
};

// The same steps for any world (the fixture's, or extra worlds a test builds to compare runs).
void prepareWorld(engine::World& world);
bool loadArena(engine::World& world, const std::string& scene, std::string* error);
engine::GameObject* spawn(engine::World& world, const std::string& templ, const engine::Vec3& position,
                          float yawDegrees = 0);
engine::GameObject* makePlayer(engine::World& world, const engine::Vec3& position);

class ArenaFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = engine::kDefaultFrameTime;
    void SetUp() override;
    // Loads one of the AiArena*.json test scenes (bakes its navigation mesh).
    void loadArena(const std::string& scene);
    // A copy of a soldier template of the test content at `position`, facing `yawDegrees`.
    engine::GameObject* spawn(const std::string& templ, const engine::Vec3& position, float yawDegrees = 0);
    // An object tagged "Player" with a capsule collider and a damage recorder.
    engine::GameObject* makePlayer(const engine::Vec3& position);
    void run(double seconds);
    static engine::Vec3 flatDir(const engine::Vec3& from, const engine::Vec3& to);
    engine::World world;
};

}  // namespace aitest
