// MessageTest.cpp -- named messages to an object, upwards and to children, with and without receivers.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace {

// A receiver whose two operations leave a trace: Damage lowers health and Ping counts calls, so a
// test can tell from the fields which objects a message reached.
class Damageable : public engine::Component {
    FPS_COMPONENT(Damageable, engine::Component)
public:
    float health = 100;
    int pings = 0;
    void Damage(float amount) { health -= amount; }
    void Ping() { ++pings; }
};
// Messages find a method by the text given here, so these names must match the strings the tests
// send.
void Damageable::reflect(engine::TypeBuilder<Damageable>& t) {
    t.field("health", &Damageable::health).op("Damage", &Damageable::Damage).op("Ping", &Damageable::Ping);
}
FPS_REGISTER(Damageable)

class MessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = world.createObject("Soldier");
        body = world.createObject("Body", root);
        head = world.createObject("Head", body);
        // Body, in the middle of the chain, gets no component. It serves as the object without a
        // receiver and as the gap that upward and broadcast messages must cross.
        rootD = root->addComponent<Damageable>();
        headD = head->addComponent<Damageable>();
        engine::log().clear();
    }
    engine::World world;
    engine::GameObject *root, *body, *head;
    Damageable *rootD, *headD;
};

TEST_F(MessageTest, ScopesReachTheRightObjects) {
    EXPECT_TRUE(head->sendMessage("Damage", 10.0f));
    EXPECT_FLOAT_EQ(headD->health, 90);
    EXPECT_FLOAT_EQ(rootD->health, 100);

    // Starts at Head itself and climbs past Body to the root: 90 - 5 = 85 and 100 - 5 = 95.
    EXPECT_TRUE(head->sendMessageUpwards("Damage", 5));  // an int argument fits a float parameter
    EXPECT_FLOAT_EQ(headD->health, 85);
    EXPECT_FLOAT_EQ(rootD->health, 95);

    EXPECT_TRUE(root->broadcastMessage("Ping"));
    EXPECT_EQ(rootD->pings + headD->pings, 2);

    EXPECT_FALSE(body->sendMessage("Damage", 1.0f)) << "nobody on Body has Damage";
    EXPECT_EQ(engine::log().lines().size(), 0u) << "a missing receiver is not an error unless required";
}

TEST_F(MessageTest, RequiredReceiverIsReportedAndInactiveObjectsHearNothing) {
    // The last argument makes a receiver compulsory: the result is still false, but now a line is
    // logged.
    EXPECT_FALSE(body->sendMessage("Damage", 1.0f, engine::MessageScope::Self, true));
    EXPECT_EQ(engine::log().countContaining("has no receiver"), 1u);

    head->setActive(false);
    // Still true, because the root answers even though the inactive Head is skipped.
    EXPECT_TRUE(root->broadcastMessage("Ping"));
    EXPECT_EQ(headD->pings, 0);
    EXPECT_FALSE(head->sendMessage("Ping"));
}

TEST_F(MessageTest, ArgumentOfTheWrongKindIsReported) {
    head->sendMessage("Damage", engine::Value("lots"));
    EXPECT_FLOAT_EQ(headD->health, 100);
    EXPECT_EQ(engine::log().countContaining("wrong kind"), 1u);
}

}  // namespace
