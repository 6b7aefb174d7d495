// AiTestSupport.cpp -- the arena fixture and the recording components.
#include "tests/platform/ai/AiTestSupport.h"

#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateLibrary.h"

namespace aitest {

// Implements the recorders and setup helpers behind the AI tests. The reflected operations let
// guns, bullets and blasts reach the components by message name, and what arrives is kept as text
// or turned into kills. A world goes through prepareWorld, then loadArena, then spawn or
// makePlayer; the fixture methods pass its own world to the same free functions. Kill counts and
// deaths are static, so they are shared by the worlds of a test run until prepareWorld clears
// them.
void AiTestTarget::reflect(engine::TypeBuilder<AiTestTarget>& t) {
    t.op("Damage", &AiTestTarget::Damage)
        .op("RecordhitByEnemyID", &AiTestTarget::RecordhitByEnemyID)
        .op("SingleHitBoxDamage", &AiTestTarget::SingleHitBoxDamage);
}
FPS_REGISTER(AiTestTarget)

void AiTestTarget::Damage(float amount) {
    char buf[64];
    // %g drops trailing zeros, so 10.0 is logged as "Damage 10" and 12.5 as "Damage 12.5", which
    // tests compare as plain strings.
    std::snprintf(buf, sizeof buf, "Damage %g", static_cast<double>(amount));
    received.emplace_back(buf);
    damageTaken += amount;
    ++damageCount;
}
void AiTestTarget::RecordhitByEnemyID(int id) {
    received.push_back("Record " + std::to_string(id));
}
// Leaves damageTaken and damageCount alone, so a test can tell blast damage from bullet damage.
void AiTestTarget::SingleHitBoxDamage(float amount) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Single %g", static_cast<double>(amount));
    received.emplace_back(buf);
}

int AiTestHealth::kills[2] = {0, 0};
std::vector<std::string> AiTestHealth::deaths;

void AiTestHealth::reflect(engine::TypeBuilder<AiTestHealth>& t) {
    t.field("health", &AiTestHealth::health)
        .op("Damage", &AiTestHealth::Damage)
        .op("RecordhitByEnemyID", &AiTestHealth::RecordhitByEnemyID);
}
FPS_REGISTER(AiTestHealth)

void AiTestHealth::Damage(float amount) {
    health -= amount;
    // A character dies once, at zero or below. With 100 health, hits of 60 and 60 leave 40 and
    // then -20, which kills; a third hit still lowers health but adds no second kill.
    if (dead || health > 0) return;
    dead = true;
    auto* brain = gameObject()->getComponentInParent<platform::ai::AiBrain>();
    if (!brain) return;
    // Credits the side opposite the victim, whoever fired: a death on team 0 raises kills[1]. This
    // relies on team() being 0 or 1.
    ++kills[1 - brain->team()];
    // Victim "TeamBBot2" of team 1, last hit by index 0, gives "1:TeamBBot2 by 0". The index
    // message must arrive before the damage, or an older shooter is named, or -1 if there was
    // none.
    deaths.push_back(std::to_string(brain->team()) + ":" + brain->gameObject()->name() + " by " +
                     std::to_string(lastShooter));
    brain->die();
}

void prepareWorld(engine::World& world) {
    // The soldier templates of the test content carry only the AI package, not the game's own components.
    world.setContentDir(FPS_TEST_DATA_DIR "/content");
    // A fixed seed and a fixed time step are what let two runs of the same scene be compared.
    world.random().seed(20261223);
    world.clock().setFixedDeltaTime(1.0f / 60.0f);
    AiTestHealth::kills[0] = AiTestHealth::kills[1] = 0;
    AiTestHealth::deaths.clear();
}

bool loadArena(engine::World& world, const std::string& scene, std::string* error) {
    engine::SceneLoader loader(world);
    engine::LoadResult r = loader.loadSceneFile(FPS_TEST_DATA_DIR "/content/scenes/" + scene + ".json");
    if (!r.ok) {
        if (error) *error = r.error;
        return false;
    }
    // Reached only after a successful load, so a failed one leaves the world's current scene in
    // place.
    world.replaceScene(std::move(r.roots));
    return true;
}

engine::GameObject* spawn(engine::World& world, const std::string& templ, const engine::Vec3& position,
                          float yawDegrees) {
    std::string error;
    engine::GameObject* t = world.templates().get(templ, &error);
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is reported here
    // and the null return follows separately.
    EXPECT_NE(t, nullptr) << error;
    if (!t) return nullptr;
    engine::GameObject* o = world.instantiate(*t, position, engine::Quat::euler(0, yawDegrees, 0));
    // Lets physics queries find the new object at its place even before the next step.
    world.system<engine::PhysicsWorld>().syncTransforms();
    return o;
}

engine::GameObject* makePlayer(engine::World& world, const engine::Vec3& position) {
    engine::GameObject* p = world.createObject("Player");
    p->setTag("Player");
    p->setPosition(position);
    auto* cap = p->addComponent<engine::CapsuleCollider>();
    // Half the height, so the capsule stands on the object's position instead of being sunk
    // halfway below it.
    cap->center = {0, 0.9f, 0};
    cap->radius = 0.4f;
    cap->height = 1.8f;
    p->addComponent<AiTestTarget>();
    world.system<engine::PhysicsWorld>().syncTransforms();
    return p;
}

void ArenaFixture::SetUp() {
    prepareWorld(world);
}

void ArenaFixture::loadArena(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(aitest::loadArena(world, scene, &error)) << error;
}

engine::GameObject* ArenaFixture::spawn(const std::string& templ, const engine::Vec3& position,
                                        float yawDegrees) {
    return aitest::spawn(world, templ, position, yawDegrees);
}

engine::GameObject* ArenaFixture::makePlayer(const engine::Vec3& position) {
    return aitest::makePlayer(world, position);
}

void ArenaFixture::run(double seconds) {
    world.advanceGameSeconds(seconds, kFrame);
}

engine::Vec3 ArenaFixture::flatDir(const engine::Vec3& from, const engine::Vec3& to) {
    engine::Vec3 d = to - from;
    // Dropping the height before normalising keeps the result at length 1 in the ground plane:
    // from the origin to (3, 5, 4) gives (0.6, 0, 0.8).
    d.y = 0;
    return d.normalized();
}

}  // namespace aitest
