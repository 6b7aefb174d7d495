// SliderTest.cpp -- slider bounds, whole numbers and change handlers.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiProbe.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"

namespace uitest {
namespace {

// One slider setup, the number written to it and the number that should be read back.
struct LimitCase {
    float min, max;
    bool whole;
    float set;
    float expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LimitCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << "[" << c.min << "," << c.max << "]" << (c.whole ? " whole" : "") << " set " << c.set;
}

class SliderLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SliderLimits, ValueStaysInBoundsAndWholeWhenAsked) {
    const LimitCase& c = GetParam();
    engine::World world;
    auto* s = world.createObject("S")->addComponent<engine::Slider>();
    s->minValue = c.min;
    s->maxValue = c.max;
    s->wholeNumbers = c.whole;
    // Comes after the limits and the whole-number flag, because the value is fitted to the
    // settings in force at the time of the call.
    s->setValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.expected);
}

// Whole numbers round to the nearest, so 3.5 gives 4 and -2.6 gives -3, while 12.7 ends at the
// bound 10. NaN ends at the minimum; it compares false with both bounds, so plain comparisons
// would let it through.
INSTANTIATE_TEST_SUITE_P(Cases, SliderLimits,
                         ::testing::Values(LimitCase{0, 1, false, 0.25f, 0.25f}, LimitCase{0, 1, false, 2, 1},
                                           LimitCase{0, 1, false, -3, 0}, LimitCase{0, 10, true, 3.4f, 3},
                                           LimitCase{0, 10, true, 3.5f, 4}, LimitCase{0, 10, true, 12.7f, 10},
                                           LimitCase{-5, 5, true, -2.6f, -3}, LimitCase{1, 3, false, 0, 1},
                                           LimitCase{0, 1, false, std::nanf(""), 0}));

TEST(SliderTest, HandlersHearTheNewValueOnlyWhenItChanges) {
    engine::World world;
    auto* target = world.createObject("Target");
    auto* probe = target->addComponent<UiProbe>();
    auto* s = world.createObject("Volume")->addComponent<engine::Slider>();
    s->maxValue = 10;
    s->wholeNumbers = true;
    engine::UiHandler passing;
    passing.target = target;
    passing.operation = "Take";
    // This handler receives the slider's new value, which reaches the int parameter of Take; the
    // other one sends its fixed text each time.
    passing.passValue = true;
    engine::UiHandler fixed;
    fixed.target = target;
    fixed.operation = "TakeText";
    fixed.argument.value = engine::Value("changed");
    s->onValueChanged = {passing, fixed};
    std::vector<float> heard;
    s->addListener([&](float v) { heard.push_back(v); });

    s->setValue(4.2f);
    s->setValue(3.9f);  // rounds to the same 4: no call
    s->setValue(20);
    s->setValueWithoutNotify(2);
    // Two real changes, to 4 and to 10, times two handlers in list order give four entries. The
    // silent change to 2 adds none.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"int 4", "text changed", "int 10", "text changed"}));
    EXPECT_EQ(heard, (std::vector<float>{4, 10}));
    EXPECT_FLOAT_EQ(s->value(), 2);
    // Halfway between 0 and 10. It comes after the checks on the records, which a further change
    // would extend.
    s->setNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(s->value(), 5);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
}

}  // namespace
}  // namespace uitest
