// TestComponents.h -- small components the test scenes are written with, shared by every test executable.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace test {

enum class WaveKind { None, Boss, Droids };
inline std::span<const std::string_view> enumNames(WaveKind) {
    static constexpr std::array<std::string_view, 3> names{"None", "Boss", "Droids"};
    return names;
}

struct Wave {
    int count = 0;
    float delay = 0;
    static void reflect(engine::RecordBuilder<Wave>& r) { r.field("count", &Wave::count).field("delay", &Wave::delay); }
};

// Counts awakenings so tests can tell whether anything of a load ran.
extern int g_awakes;

class TestHealth : public engine::Component {
    FPS_COMPONENT(TestHealth, engine::Component)
public:
    float health = 0;
    engine::Ref<engine::GameObject> head;
    void awake() override { ++g_awakes; }
    void Damage(float amount) { health -= amount; }
};

// A level hub in miniature: counts, references, a list of records, an enum and a static instance.
class TestHub : public engine::Component {
    FPS_COMPONENT(TestHub, engine::Component)
public:
    static engine::Ref<TestHub> Instance;
    int total = 0;
    int ticks = 0;
    engine::Ref<TestHealth> target;
    engine::Ref<engine::GameObject> door;
    std::vector<Wave> waves;
    WaveKind kind = WaveKind::None;
    std::string loadOnUpdate;
    void awake() override { Instance = this; }
    void update() override;
    void OpenDoor() { door->setActive(true); }
    int AddTotal(int n) { return total += n; }
};

}  // namespace test
