// MissionFailedHandlerScript.cpp -- a lost level still pays for its kills; it never unlocks anything.
#include "game/hud/MissionFailedHandlerScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/CoinCountUp.h"
#include "game/meta/TimeCalculatorScript.h"
#include "platform/Services.h"

namespace game {

// Runs the mission failed screen from the moment it is enabled. awake finds the sound handler;
// onEnable then copies the kill counts from the level hub, fills the labels, turns the counts into
// coins and hands them to AddTotalCoins, which starts the shared CoinCountUp sequence. After that
// come the loss cue, the analytics event and the swap from the listed objects to the ad offer.
// Each enabling starts another payout, so the object should be switched on once per lost level.
void MissionFailedHandlerScript::reflect(engine::TypeBuilder<MissionFailedHandlerScript>& t) {
    using M = MissionFailedHandlerScript;
    t.field("headshotTM", &M::headshotTM)
        .field("totalKillTM", &M::totalKillTM)
        .field("achievedCoinsTM", &M::achievedCoinsTM)
        .field("timerTag", &M::timerTag)
        .field("killMultiplier", &M::killMultiplier)
        .field("headshotMultiplier", &M::headshotMultiplier)
        .field("RewardedAmount", &M::RewardedAmount)
        .field("tKIlls", &M::tKIlls)
        .field("tHeadshot", &M::tHeadshot)
        .field("adImg", &M::adImg)
        .field("iconAd", &M::iconAd)
        .field("mmData", &M::mmData)
        .field("shs", &M::shs)
        .field("objDisableOnStart", &M::objDisableOnStart)
        .op("AddTotalCoins", &M::AddTotalCoins);
}
FPS_REGISTER(MissionFailedHandlerScript)

void MissionFailedHandlerScript::awake() {
    // onEnable uses shs for both the loss cue and the coin count, so it has to be resolved here
    // first; null is tolerated there.
    shs = SoundHandlerScript::Insatnce ? SoundHandlerScript::Insatnce.get()
                                       : world().findObjectOfType<SoundHandlerScript>();
}

void MissionFailedHandlerScript::onEnable() {
    engine::World& w = world();
    mmData = MMStatsHolder::Instance ? MMStatsHolder::Instance.get() : w.findObjectOfType<MMStatsHolder>();
    GameManagerScript* gm =
        GameManagerScript::Instance ? GameManagerScript::Instance.get() : w.findObjectOfType<GameManagerScript>();
    if (gm) {
        // Copied into fields because the labels and the reward below must work from the same
        // numbers.
        tKIlls = gm->totalKilledEnemies;
        tHeadshot = gm->totalHeadshot;
    } else {
        engine::log().error("MissionFailedHandlerScript: no level hub; the level's kills read as 0");
    }
    if (headshotTM) headshotTM->setText(std::to_string(tHeadshot));
    if (totalKillTM) totalKillTM->setText(std::to_string(tKIlls));
    // A level may lack its clock; the tag then keeps its text.
    if (timerTag) {
        if (engine::Text* clock = TimeCalculatorScript::levelClockText(w)) timerTag->setText(clock->text());
    }

    // The two counts are paid independently: with the default multipliers, 5 kills and 2 headshots
    // give 5 * 400 + 2 * 600 = 3200.
    RewardedAmount = tKIlls * killMultiplier + tHeadshot * headshotMultiplier;
    AddTotalCoins(RewardedAmount);

    if (shs) shs->TriggerWinLoss(1);
    // The level ID is reported one higher, so selectedLevelID 4 reads as Level 5, while the
    // environment ID goes out unchanged.
    if (mmData)
        platform::Services::of(w).analytics().progressionEvent(
            platform::ProgressionStatus::Start, "Env " + std::to_string(mmData->selectedEnvID) + " Level " +
                                                    std::to_string(mmData->selectedLevelID + 1) + " Failed");
    else
        engine::log().error("MissionFailedHandlerScript: no stats holder; the failure is not reported");

    for (const auto& o : objDisableOnStart)
        if (o) o->setActive(false);
    if (adImg) adImg->setActive(true);
    if (iconAd) iconAd->setActive(true);
}

void MissionFailedHandlerScript::AddTotalCoins(int amount) {
    startSequence(CoinCountUp::payAndCount(world(), amount, achievedCoinsTM, shs));
}

}  // namespace game
