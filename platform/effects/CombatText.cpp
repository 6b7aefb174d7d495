// CombatText.cpp -- spawning, rising, fading and expiring floating numbers.
#include "platform/effects/CombatText.h"

#include <cmath>
#include <cstdio>

namespace platform {

// Turns damage amounts into short texts and keeps them alive while they rise. Both show()
// overloads end in the one that copies the current settings into a new entry, and frameStep()
// ages, lifts and removes entries. New ones go to the back, which keeps the list oldest first.
std::string CombatText::format(float amount) {
    if (!std::isfinite(amount)) return "0";
    const float whole = std::round(amount);
    char buf[32];
    // 12.04 is within 0.05 of 12 and prints "12"; 12.3 prints "12.3".
    if (std::fabs(amount - whole) < 0.05f)
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(whole) + 0.0);  // + 0.0 turns -0 into 0
    else
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(amount));
    return buf;
}

void CombatText::show(const engine::GameObject& over, float amount, CombatTextStyle style) {
    show(over.position() + engine::Vec3{0, settings_.heightOffset, 0}, format(amount), style);
}

void CombatText::show(engine::Vec3 position, std::string text, CombatTextStyle style) {
    FloatingText t;
    t.position = position;
    t.text = std::move(text);
    t.style = style;
    t.lifetime = settings_.lifetime;
    const bool critical = style == CombatTextStyle::Critical;
    t.color = critical ? engine::Color{1.0f, 0.25f, 0.1f, 1.0f} : engine::Color::white;
    t.size = critical ? 1.5f : 1.0f;
    texts_.push_back(std::move(t));
    // A maxLive of 0 means no limit.
    if (settings_.maxLive > 0 && texts_.size() > settings_.maxLive)
        texts_.erase(texts_.begin(),
                     texts_.begin() + static_cast<std::ptrdiff_t>(texts_.size() - settings_.maxLive));
}

void CombatText::frameStep(float dt) {
    for (FloatingText& t : texts_) {
        t.age += dt;
        t.position.y += settings_.riseSpeed * dt;
    }
    // The small tolerance keeps rounding in the summed steps from holding a text one frame too
    // long.
    std::erase_if(texts_, [](const FloatingText& t) { return t.age >= t.lifetime - 1e-6f; });
}

}  // namespace platform
