// AiDifficulty.h -- how hard a soldier fights, as data: reaction, spread, bursts, awareness, accuracy growth.
#pragma once

#include "engine/reflect/TypeInfo.h"

namespace platform::ai {

// Authored per template; AiDifficulty::forLevel tunes a template's values to a mission level.
struct AiDifficulty {
    // Seconds between first seeing a target and the first shot at it.
    float reactionTime = 0.6f;
    // Cone half-angle of shot scatter once fully settled on a target, degrees.
    float spreadDegrees = 2.5f;
    // Scatter multiplier when a target has just been acquired; it decays toward 1 at accuracyGrowth per
    // second.
    float initialSpreadFactor = 2.5f;
    float accuracyGrowth = 0.8f;
    // Shots per burst and the pause between bursts.
    int burstLength = 4;
    float burstPause = 0.8f;
    // How far the soldier sees and the half-angle of its view cone.
    float awarenessRange = 35.0f;
    float viewAngle = 70.0f;
    // Fraction of the target's motion the aim keeps up with per second (higher tracks faster).
    float trackingSpeed = 4.0f;
    // Body turn rate while aiming, degrees per second.
    float turnSpeed = 240.0f;
    // Multiplies the gun's damage.
    float damageScale = 1.0f;

    static void reflect(engine::RecordBuilder<AiDifficulty>& r);

    // The template's values are those of a hardened opponent (reached at level kFullStrengthLevel); earlier
    // levels stretch reaction and scatter and shorten bursts and sight so a new player can win level 0.
    static constexpr int kFullStrengthLevel = 30;
    static AiDifficulty forLevel(const AiDifficulty& base, int levelId);
};

}  // namespace platform::ai
