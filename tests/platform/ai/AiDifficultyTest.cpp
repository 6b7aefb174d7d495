// AiDifficultyTest.cpp -- difficulty scaling by mission level: soft at level 0, the template's own at 30.
#include <gtest/gtest.h>

#include "platform/ai/AiDifficulty.h"

namespace {

using platform::ai::AiDifficulty;

// Checks AiDifficulty::forLevel, which turns a template's difficulty and a level number into the
// values a soldier plays with. Each test starts from this same base and looks at another part of
// the curve: the level that returns the base unchanged, the direction of change from level to
// level, and the two ends. Fields not set here keep the defaults of AiDifficulty.
AiDifficulty base() {
    AiDifficulty d;
    d.reactionTime = 0.5f;
    d.spreadDegrees = 2.5f;
    d.burstLength = 5;
    d.awarenessRange = 40;
    d.damageScale = 1;
    return d;
}

TEST(AiDifficultyTest, FullStrengthLevelKeepsTheTemplateValues) {
    const AiDifficulty b = base();
    const AiDifficulty d = AiDifficulty::forLevel(b, AiDifficulty::kFullStrengthLevel);
    EXPECT_FLOAT_EQ(d.reactionTime, b.reactionTime);
    EXPECT_FLOAT_EQ(d.spreadDegrees, b.spreadDegrees);
    EXPECT_EQ(d.burstLength, b.burstLength);
    EXPECT_FLOAT_EQ(d.awarenessRange, b.awarenessRange);
    EXPECT_FLOAT_EQ(d.damageScale, b.damageScale);
}

TEST(AiDifficultyTest, EachLevelIsAtLeastAsHardAsTheOneBefore) {
    const AiDifficulty b = base();
    // Comparing neighbours is enough to order the whole range from 0 to 60. Equal values pass, so
    // whole-number fields such as burstLength may stay the same over several levels.
    AiDifficulty prev = AiDifficulty::forLevel(b, 0);
    for (int level = 1; level <= 60; ++level) {
        SCOPED_TRACE(level);
        const AiDifficulty d = AiDifficulty::forLevel(b, level);
        EXPECT_LE(d.reactionTime, prev.reactionTime);
        EXPECT_LE(d.spreadDegrees, prev.spreadDegrees);
        EXPECT_GE(d.burstLength, prev.burstLength);
        EXPECT_LE(d.burstPause, prev.burstPause);
        EXPECT_GE(d.awarenessRange, prev.awarenessRange);
        EXPECT_GE(d.accuracyGrowth, prev.accuracyGrowth);
        EXPECT_GE(d.damageScale, prev.damageScale);
        prev = d;
    }
}

TEST(AiDifficultyTest, LevelZeroIsClearlySofterAndLateLevelsAreCapped) {
    const AiDifficulty b = base();
    const AiDifficulty easy = AiDifficulty::forLevel(b, 0);
    // For this base that means at least 1 s of reaction time and 5 degrees of spread, against 0.5
    // and 2.5.
    EXPECT_GE(easy.reactionTime, 2.0f * b.reactionTime);
    EXPECT_GE(easy.spreadDegrees, 2.0f * b.spreadDegrees);
    EXPECT_LE(easy.burstLength, 3);
    EXPECT_LE(easy.damageScale, 0.6f);
    EXPECT_LT(easy.awarenessRange, b.awarenessRange);
    struct Case {
        int level, sameAs;
    };
    // Negative ids count as level 0; far levels stop getting harder.
    for (const Case c : {Case{-5, 0}, Case{60, 200}, Case{61, 1000}}) {
        SCOPED_TRACE(c.level);
        const AiDifficulty x = AiDifficulty::forLevel(b, c.level), y = AiDifficulty::forLevel(b, c.sameAs);
        EXPECT_FLOAT_EQ(x.reactionTime, y.reactionTime);
        EXPECT_FLOAT_EQ(x.spreadDegrees, y.spreadDegrees);
        EXPECT_FLOAT_EQ(x.damageScale, y.damageScale);
    }
    EXPECT_GE(AiDifficulty::forLevel(b, 60).burstLength, 1);
}

}  // namespace
