// PhysicsTestSupport.cpp -- the contact-logging component the physics tests attach to objects.
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/reflect/Reflect.h"

namespace physics_test {

// Turns contact hooks into lines of text that tests compare as a whole. The log is one static
// vector shared by the logging components, so it also keeps the order in which different objects
// were told. It outlives a single test, which is why the fixture's SetUp clears it.
std::vector<std::string>& contactLog() {
    static std::vector<std::string> log;
    return log;
}

// Records every contact hook its object receives.
class PhysicsContactLog : public engine::Component {
    FPS_COMPONENT(PhysicsContactLog, engine::Component)
public:
    void onTriggerEnter(engine::Collider& other) override {
        contactLog().push_back(gameObject()->name() + " enter " + other.gameObject()->name());
    }
    void onTriggerExit(engine::Collider& other) override {
        contactLog().push_back(gameObject()->name() + " exit " + other.gameObject()->name());
    }
    void onCollisionEnter(const engine::Collision& c) override {
        contactLog().push_back(gameObject()->name() + " hit " + c.gameObject->name());
    }
};
void PhysicsContactLog::reflect(engine::TypeBuilder<PhysicsContactLog>&) {}
FPS_REGISTER(PhysicsContactLog)

void logContacts(engine::GameObject* o) { o->addComponent<PhysicsContactLog>(); }

}  // namespace physics_test
