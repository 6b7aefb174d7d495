// MMStatsHolder.cpp -- the single holder, the default level table and the coin counting sequences.
#include "game/core/MMStatsHolder.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/meta/SavedState.h"
#include "game/audio/SoundHandlerScript.h"

namespace game {

// Keeps one holder alive across scene loads and animates coin totals on screen. The first holder
// to start claims Instance, and later copies destroy themselves. Both coin sequences move the
// displayed number in steps from stepOf, one each 0.05 s, through shiftDisplayed; adding also
// raises the saved balance, while removing touches the display alone.
engine::Ref<MMStatsHolder> MMStatsHolder::Instance;

void MMStatsHolder::reflect(engine::TypeBuilder<MMStatsHolder>& t) {
    using H = MMStatsHolder;
    t.staticField("Instance", &H::Instance)
        .field("selectedLevelID", &H::selectedLevelID)
        .field("selectedEnvID", &H::selectedEnvID)
        .field("selectedMode", &H::selectedMode)
        .field("shs", &H::shs)
        .field("isModeSelection", &H::isModeSelection)
        .field("envSceneName", &H::envSceneName)
        .field("TeamANames", &H::TeamANames)
        .field("TeamAFlagSprites", &H::TeamAFlagSprites)
        .field("TeamBNames", &H::TeamBNames)
        .field("TeamBFlagSprites", &H::TeamBFlagSprites)
        .field("LevelsData", &H::LevelsData)
        .field("isCQ16", &H::isCQ16)
        .field("isSpectre", &H::isSpectre)
        .op("DesignLevel", &H::DesignLevel)
        .op("ReductAmountM", &H::ReductAmountM);
}
FPS_REGISTER(MMStatsHolder)

void MMStatsHolder::start() {
    if (!Instance) {
        world().keepAcrossLoads(gameObject());
        Instance = this;
    } else if (Instance.get() != this) {
        // The menu scene loaded again brings its own copy; the first holder and its selection stay.
        world().destroy(gameObject());
    }
    // Also reached by a copy that has just asked to be destroyed.
    shs = world().findObjectOfType<SoundHandlerScript>();
}

void MMStatsHolder::DesignLevel(int maxLevel) {
    LevelsData.clear();
    // Names count from 1 and rows from 0, so row 0 is "Level_1". A maxLevel of 0 or less leaves
    // the table empty.
    for (int k = 1; k <= maxLevel; ++k) {
        LevelStats row;
        row.LevelNo = "Level_" + std::to_string(k);
        row.isRandonEnemies = true;
        LevelsData.push_back(row);
    }
}

int MMStatsHolder::stepOf(int amount) {
    // Amounts below 10 would give a step of 0 and never finish: they count up in a single tick instead.
    const int step = amount / 10;
    // 250 gives 25 and 7 gives 7. A negative amount stays negative or becomes a negative step,
    // which the callers' step > 0 test turns away.
    return step != 0 ? step : amount;
}

bool MMStatsHolder::shiftDisplayed(engine::Text* text, int delta) {
    // No text counts as success, so the caller's animation is not cut short.
    if (!text) return true;
    const std::string& shown = text->text();
    int value = 0;
    auto [end, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    // The whole text must be a number: "1200" passes, while "1,200" or an empty text fails and
    // stays unchanged.
    if (ec != std::errc() || end != shown.data() + shown.size()) return false;
    text->setText(std::to_string(saturatingAdd(value, delta)));
    return true;
}

engine::Sequence MMStatsHolder::AddTotalCoins(int amount, engine::Ref<engine::Text> achievedCoinsTM) {
    engine::log().info("T_TC ");
    const int step = stepOf(amount);
    engine::SaveStore& store = world().store();
    // Saved before the first wait, so the balance is complete even if the animation ends early.
    addToSavedCounter(store, "haveCoins", amount);
    // Counts what is left rather than up to `amount`, which could wrap past the int limit.
    for (int left = amount; step > 0 && left > 0; left -= std::min(step, left)) {
        engine::log().info("T_TC IN");
        co_await engine::waitReal(0.05f);
        // The reference is tested again after each wait. With no text the ticks and sounds go on;
        // a text that is not a number ends the sequence.
        if (achievedCoinsTM && !shiftDisplayed(achievedCoinsTM.get(), step)) co_return;
        if (shs) shs->CoinsAdOnSFX();
    }
}

void MMStatsHolder::ReductAmountM(int amount_, engine::Text* achievedCoinsTM_) {
    startSequence(ReductCash(amount_, achievedCoinsTM_));
}

engine::Sequence MMStatsHolder::ReductCash(int amount, engine::Ref<engine::Text> achievedCoinsTM) {
    engine::log().info("T_TC ");
    const int step = stepOf(amount);
    // An amount of 40 takes ten ticks of 4; zero or less takes none.
    for (int counter = 0; step > 0 && counter < amount; counter += step) {
        engine::log().info("T_TC IN");
        co_await engine::waitReal(0.05f);
        if (achievedCoinsTM && !shiftDisplayed(achievedCoinsTM.get(), -step)) co_return;
        if (shs) shs->CoinsAdOnSFX();
    }
}

}  // namespace game
