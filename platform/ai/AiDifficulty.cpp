// AiDifficulty.cpp -- the difficulty record's fields and its scaling by mission level.
#include "platform/ai/AiDifficulty.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflect.h"

namespace platform::ai {

// Scales an authored record by mission level through two weights, ease below level 30 and bite
// above it. forLevel works on a copy, so one template can serve many levels without drifting.
void AiDifficulty::reflect(engine::RecordBuilder<AiDifficulty>& r) {
    r.field("reactionTime", &AiDifficulty::reactionTime)
        .field("spreadDegrees", &AiDifficulty::spreadDegrees)
        .field("initialSpreadFactor", &AiDifficulty::initialSpreadFactor)
        .field("accuracyGrowth", &AiDifficulty::accuracyGrowth)
        .field("burstLength", &AiDifficulty::burstLength)
        .field("burstPause", &AiDifficulty::burstPause)
        .field("awarenessRange", &AiDifficulty::awarenessRange)
        .field("viewAngle", &AiDifficulty::viewAngle)
        .field("trackingSpeed", &AiDifficulty::trackingSpeed)
        .field("turnSpeed", &AiDifficulty::turnSpeed)
        .field("damageScale", &AiDifficulty::damageScale);
}

AiDifficulty AiDifficulty::forLevel(const AiDifficulty& base, int levelId) {
    // ease = 1 at level 0 (softest), 0 at full strength; past it a little extra bite, capped.
    const float t = static_cast<float>(std::max(levelId, 0)) / static_cast<float>(kFullStrengthLevel);
    // At most one weight is nonzero: level 15 gives ease 0.5 and bite 0, level 45 the reverse.
    // Level 30 leaves both at 0, and bite stops growing at level 60.
    const float ease = std::clamp(1.0f - t, 0.0f, 1.0f);
    const float bite = std::clamp(t - 1.0f, 0.0f, 1.0f);
    AiDifficulty d = base;
    // A base of 0.6 s becomes 1.5 s at level 0, 1.05 s at level 15 and 0.45 s from level 60.
    d.reactionTime = base.reactionTime * (1.0f + 1.5f * ease) * (1.0f - 0.25f * bite);
    d.spreadDegrees = base.spreadDegrees * (1.0f + 1.6f * ease) * (1.0f - 0.2f * bite);
    // Without a bite factor, this stays at the template's value from level 30 on.
    d.initialSpreadFactor = base.initialSpreadFactor * (1.0f + 0.5f * ease);
    d.accuracyGrowth = base.accuracyGrowth * (1.0f - 0.5f * ease) * (1.0f + 0.3f * bite);
    const float burst = static_cast<float>(base.burstLength) * (1.0f - 0.5f * ease);
    // Halves round away from zero, so 3 shots at level 0 become 1.5, then 2. The floor of 1
    // catches an authored length of zero or less.
    d.burstLength = std::max(1, static_cast<int>(std::lround(burst)));
    d.burstPause = base.burstPause * (1.0f + 1.0f * ease);
    d.awarenessRange = base.awarenessRange * (1.0f - 0.35f * ease) * (1.0f + 0.15f * bite);
    d.viewAngle = base.viewAngle * (1.0f - 0.2f * ease);
    d.trackingSpeed = base.trackingSpeed * (1.0f - 0.5f * ease) * (1.0f + 0.2f * bite);
    d.turnSpeed = base.turnSpeed * (1.0f - 0.4f * ease);
    d.damageScale = base.damageScale * (1.0f - 0.45f * ease) * (1.0f + 0.2f * bite);
    return d;
}

}  // namespace platform::ai
