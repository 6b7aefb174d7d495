// MissionCompleteHandlerScript.cpp -- what a won level pays, unlocks and hands out when its screen opens.
#include "game/hud/MissionCompleteHandlerScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/SavedState.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/CoinCountUp.h"
#include "game/meta/TimeCalculatorScript.h"
#include "platform/Services.h"

namespace game {

// These strings are what name lookups match, so they stay fixed even when a member is renamed.
void MissionCompleteHandlerScript::reflect(engine::TypeBuilder<MissionCompleteHandlerScript>& t) {
    using M = MissionCompleteHandlerScript;
    t.field("headshotTM", &M::headshotTM)
        .field("totalKillTM", &M::totalKillTM)
        .field("achievedCoinsTM", &M::achievedCoinsTM)
        .field("TimeTag", &M::TimeTag)
        .field("killMultiplier", &M::killMultiplier)
        .field("headshotMultiplier", &M::headshotMultiplier)
        .field("RewardedAmount", &M::RewardedAmount)
        .field("tKIlls", &M::tKIlls)
        .field("tHeadshot", &M::tHeadshot)
        .field("mmData", &M::mmData)
        .field("shs", &M::shs)
        .field("btnNext", &M::btnNext)
        .field("objToDisableOnStart", &M::objToDisableOnStart)
        .field("handTutorial", &M::handTutorial)
        .field("iconHolder", &M::iconHolder)
        .field("rewardedLevelCount", &M::rewardedLevelCount)
        .field("rewardType", &M::rewardType)
        .field("RewardedScreen", &M::RewardedScreen)
        .field("icons", &M::icons)
        .field("iconImage", &M::iconImage)
        .field("rewardeditemText", &M::rewardeditemText)
        .field("weaponRewardScreen", &M::weaponRewardScreen)
        .field("profix", &M::profix)
        .op("EnableHandtutorial", &M::EnableHandtutorial)
        .op("GiveReward", &M::GiveReward)
        .op("AddTotalCoins", &M::AddTotalCoins);
}
FPS_REGISTER(MissionCompleteHandlerScript)

namespace {

void setPicture(engine::Image* image, const std::vector<std::string>& pictures, std::size_t index) {
    // A screen without an image is accepted silently, while a missing picture entry is logged and
    // leaves the current picture in place.
    if (!image) return;
    if (index < pictures.size())
        image->picture = pictures[index];
    else
        engine::log().error("MissionCompleteHandlerScript: icons has no entry " + std::to_string(index));
}

}  // namespace

void MissionCompleteHandlerScript::awake() {
    // Prefers the registered instance and searches the scene only when there is none; shs may
    // still end up null, so its use below is guarded.
    shs = SoundHandlerScript::Insatnce ? SoundHandlerScript::Insatnce.get()
                                       : world().findObjectOfType<SoundHandlerScript>();
}

// The order matters: the kill totals feed the payout, the payout comes before the early return for
// a missing stats holder, and the level count is raised before the reward check reads it.
void MissionCompleteHandlerScript::onEnable() {
    engine::World& w = world();
    engine::SaveStore& store = w.store();
    if (iconHolder) iconHolder->setActive(true);

    mmData = MMStatsHolder::Instance ? MMStatsHolder::Instance.get() : w.findObjectOfType<MMStatsHolder>();
    GameManagerScript* gm =
        GameManagerScript::Instance ? GameManagerScript::Instance.get() : w.findObjectOfType<GameManagerScript>();
    if (gm) {
        tHeadshot = gm->totalHeadshot;
        tKIlls = gm->totalKilledEnemies;
    } else {
        engine::log().error("MissionCompleteHandlerScript: no level hub; the level's kills read as 0");
    }
    if (headshotTM) headshotTM->setText(std::to_string(tHeadshot));
    if (totalKillTM) totalKillTM->setText(std::to_string(tKIlls));

    // With the default multipliers, 5 kills and 2 headshots pay 5 * 400 + 2 * 600 = 3200 coins.
    // The saturating helpers keep an extreme total from wrapping into a negative payout.
    RewardedAmount = saturatingAdd(saturatingMul(tKIlls, killMultiplier), saturatingMul(tHeadshot, headshotMultiplier));
    AddTotalCoins(RewardedAmount);

    if (TimeTag)
        if (engine::Text* clock = TimeCalculatorScript::levelClockText(w)) TimeTag->setText(clock->text());

    if (!mmData) {
        // Without the holder there is no level to unlock; the payout above still stands.
        engine::log().error("MissionCompleteHandlerScript: no stats holder; nothing is unlocked");
        return;
    }
    const MMStatsHolder& m = *mmData;
    // Mode 2 keeps a separate count per environment, so environment 3 uses "LevelCountEnv3"; every
    // other mode shares "LevelCount". Both the unlock and the reward check below depend on this
    // key.
    profix = m.selectedMode == 2 ? "LevelCountEnv" + std::to_string(m.selectedEnvID) : std::string("LevelCount");
    engine::log().info("Profix in mission Complete : " + profix);

    if (m.selectedMode == 0 || m.selectedMode == 2) {
        // Only finishing the newest unlocked level opens the next one; replays leave the count alone.
        if (m.selectedLevelID == store.getInt(profix)) {
            const int next = addToSavedCounter(store, profix, 1);
            engine::log().info("Added! " + std::to_string(next));
        }
        for (const auto& o : objToDisableOnStart)
            if (o) o->setActive(false);
    }

    // Read again after the possible increment, so the level just finished is included.
    const int n = store.getInt(profix);
    // From a count of 2 the player must own CQ16, and from 5 spectreM4 as well, before level
    // rewards are given. A count of 3 without CQ16 fails, as does a count of 6 with CQ16 but no
    // spectreM4. Outside mode 0 a failed check shows neither the reward nor the award panel.
    if ((n < 2 || store.getInt("CQ16") != 0) && (n < 5 || store.getInt("spectreM4") != 0)) {
        GiveReward();
    } else if (m.selectedMode == 0) {
        // The player has reached a weapon they do not own yet: the award panel hands it out instead.
        if (weaponRewardScreen) weaponRewardScreen->setActive(true);
    }

    if (m.selectedLevelID == kLastLevelID && btnNext) btnNext->setActive(false);

    // Level ids start at 0, so the name adds one: id 41 is reported as level 42.
    platform::Services::of(w).analytics().progressionEvent(
        platform::ProgressionStatus::Start, " Level " + std::to_string(m.selectedLevelID + 1) + " Complete");
    if (shs) shs->TriggerWinLoss(0);

    // The first win on a save shows the hint at once and records that it has been seen; later wins
    // take the delayed path.
    if (store.getInt("btnNextT") == 0) {
        if (handTutorial) handTutorial->setActive(true);
        store.setInt("btnNextT", 1);
    } else {
        // Game time: the screen holds the game paused, so the hint waits until play resumes.
        invoke("EnableHandtutorial", 5.0f);
    }
}

// Reached through the delayed invoke in onEnable(), which uses the name registered in reflect(),
// so the two strings have to match.
void MissionCompleteHandlerScript::EnableHandtutorial() {
    if (handTutorial) handTutorial->setActive(true);
}

// Looks for the finished level in rewardedLevelCount and handles the first match only, so a level
// listed twice is rewarded once. Without a stats holder the level counts as 0.
void MissionCompleteHandlerScript::GiveReward() {
    const int level = mmData ? mmData->selectedLevelID : 0;
    for (std::size_t i = 0; i < rewardedLevelCount.size(); ++i) {
        if (rewardedLevelCount[i] != level) continue;
        engine::SaveStore& store = world().store();
        // An entry without a type is a gap in the authored table: no item, but the screen still shows.
        const int type = i < rewardType.size() ? rewardType[i] : -1;
        if (type == 0) {
            // Adds to what the player already holds, so 3 grenades become 5.
            store.setInt("haveGrenades", store.getInt("haveGrenades") + 2);
            if (rewardeditemText) rewardeditemText->setText("2 Grenades.");
            setPicture(iconImage, icons, 0);
        } else if (type == 1) {
            store.setInt("haveHealthKit", store.getInt("haveHealthKit") + 2);
            if (rewardeditemText) rewardeditemText->setText("2 Health Kits.");
        }
        if (RewardedScreen) RewardedScreen->setActive(true);
        return;
    }
    // Reached only when no entry matched, because a match returns from inside the loop.
    setPicture(iconImage, icons, 1);
}

void MissionCompleteHandlerScript::AddTotalCoins(int amount) {
    // The sequence adds the coins to the save before it touches the read-out, so a missing
    // achievedCoinsTM costs only the animation.
    startSequence(CoinCountUp::payAndCount(world(), amount, achievedCoinsTM, shs));
}

}  // namespace game
