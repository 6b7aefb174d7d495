// CombatText.h -- floating damage numbers over objects, normal or critical, that rise and fade for about a
// second.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace platform {

enum class CombatTextStyle { Normal, Critical };
inline std::span<const std::string_view> enumNames(CombatTextStyle) {
    static constexpr std::array<std::string_view, 2> names{"Normal", "Critical"};
    return names;
}

struct FloatingText {
    engine::Vec3 position;
    std::string text;
    CombatTextStyle style = CombatTextStyle::Normal;
    // Game seconds since it appeared.
    float age = 0;
    float lifetime = 1;
    engine::Color color;
    // Relative size: criticals draw larger.
    float size = 1;
    // 1 when new, 0 when it expires.
    float alpha() const { return lifetime > 0 ? engine::clamp01(1.0f - age / lifetime) : 0.0f; }
};

class CombatText : public engine::System {
  public:
    static constexpr int kOrder = 960;
    explicit CombatText(engine::World&) {}
    static CombatText& of(engine::World& world) { return world.system<CombatText>(); }

    struct Settings {
        float lifetime = 1.0f;
        // World units per game second.
        float riseSpeed = 1.0f;
        // Above the object's origin, so the number does not start inside the body.
        float heightOffset = 2.0f;
        // Oldest texts go first beyond this.
        std::size_t maxLive = 64;
    };
    Settings& settings() { return settings_; }

    // Whole numbers show without decimals; others with one.
    void show(const engine::GameObject& over, float amount, CombatTextStyle style = CombatTextStyle::Normal);
    void show(engine::Vec3 position, std::string text, CombatTextStyle style = CombatTextStyle::Normal);
    // The live texts, oldest first; the front end draws them.
    const std::vector<FloatingText>& texts() const { return texts_; }
    static std::string format(float amount);

    void frameStep(float dt) override;
    void sceneUnloading() override { texts_.clear(); }

  private:
    Settings settings_;
    std::vector<FloatingText> texts_;
};

}  // namespace platform
