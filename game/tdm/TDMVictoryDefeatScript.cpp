// TDMVictoryDefeatScript.cpp -- the team match result screen: ranking, banner, reward, return to the menu.
#include "game/tdm/TDMVictoryDefeatScript.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/tdm/DTMManagerScript.h"
#include "platform/Services.h"
#include "platform/analytics/Analytics.h"

namespace game {

// Settles a finished team match and leads back to the menu. onEnable() stops game time, ranks
// copies of both rosters, fills the rows and totals, then settle() picks the banner and pays the
// reward. A count-down in real time follows, and it and the next button both end in
// BtnNextTDMMatch(), which starts loading MM while followLoad() drives the bar. Enabling the
// screen is what counts the match as played and pays for it, so it must happen once per match.
void TDMVictoryDefeatScript::reflect(engine::TypeBuilder<TDMVictoryDefeatScript>& t) {
    using V = TDMVictoryDefeatScript;
    t.field("flags", &V::flags)
        .field("taG", &V::taG)
        .field("tagsSprites", &V::tagsSprites)
        .field("dtmManager", &V::dtmManager)
        .field("isWin", &V::isWin)
        .field("TeamAListHolder", &V::TeamAListHolder)
        .field("TeamBListHolder", &V::TeamBListHolder)
        .field("teamAtotalKills", &V::teamAtotalKills)
        .field("teamBtotalKills", &V::teamBtotalKills)
        .field("tBtnNext", &V::tBtnNext)
        .field("TeamAPlayers", &V::TeamAPlayers)
        .field("TeamBPlayers", &V::TeamBPlayers)
        .field("teamAPlayersName", &V::teamAPlayersName)
        .field("teamAPlayerskill", &V::teamAPlayerskill)
        .field("teamAPlayersDeaths", &V::teamAPlayersDeaths)
        .field("TeamAPlayerFlags", &V::TeamAPlayerFlags)
        .field("teamBPlayersName", &V::teamBPlayersName)
        .field("teamBPlayerskill", &V::teamBPlayerskill)
        .field("teamBPlayersDeaths", &V::teamBPlayersDeaths)
        .field("TeamBPlayerFlags", &V::TeamBPlayerFlags)
        .field("objToDisable", &V::objToDisable)
        .field("timer", &V::timer)
        .field("counter", &V::counter)
        .field("loadingScreen", &V::loadingScreen)
        .field("loadingBar", &V::loadingBar)
        .op("BtnNextTDMMatch", &V::BtnNextTDMMatch)
        .op("TriggerAdsByID", &V::TriggerAdsByID)
        .op("EnableNextT", &V::EnableNextT)
        .op("TriggerTDMSlam", &V::TriggerTDMSlam)
        .op("TriggerTDMSlide", &V::TriggerTDMSlide);
}
FPS_REGISTER(TDMVictoryDefeatScript)

namespace {

// Null for an index past the end as well as for an unset reference, so the column lists may be
// shorter than the row list.
template <class T>
T* at(const std::vector<engine::Ref<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

std::vector<PlayerInfo> TDMVictoryDefeatScript::ranked(const std::vector<PlayerInfo>& roster) {
    // Sorts a copy: playerID is a position in the manager's list, so reordering that list would
    // credit later kills to the wrong member.
    std::vector<PlayerInfo> out = roster;
    // Stability keeps ties in roster order: kills 3, 5, 3 come out as 5, then the first 3, then
    // the second.
    std::stable_sort(out.begin(), out.end(),
                     [](const PlayerInfo& a, const PlayerInfo& b) { return a.playerKills > b.playerKills; });
    return out;
}

void TDMVictoryDefeatScript::fillRows(const std::vector<PlayerInfo>& members,
                                      const std::vector<engine::Ref<engine::GameObject>>& rows,
                                      const std::vector<engine::Ref<engine::Text>>& names,
                                      const std::vector<engine::Ref<engine::Text>>& kills,
                                      const std::vector<engine::Ref<engine::Text>>& deaths,
                                      const std::vector<engine::Ref<engine::Image>>& rowFlags) {
    // The row list sets the limit. Members past it are left off the screen, and since the list is
    // ranked these are the ones with the fewest kills.
    if (members.size() > rows.size())
        engine::log().warning("TDMVictoryDefeatScript: " + std::to_string(members.size()) + " members but only " +
                              std::to_string(rows.size()) + " rows");
    // Rows beyond the last member are not touched, so they must already be hidden in the scene.
    for (std::size_t i = 0; i < members.size() && i < rows.size(); ++i) {
        const PlayerInfo& m = members[i];
        if (auto* row = at(rows, i)) row->setActive(true);
        if (auto* t = at(names, i)) t->setText(m.playerName);
        if (auto* t = at(kills, i)) t->setText(std::to_string(m.playerKills));
        if (auto* t = at(deaths, i)) t->setText(std::to_string(m.playerDeaths));
        if (auto* f = at(rowFlags, i)) f->picture = m.playerFlagSprite;
    }
}

void TDMVictoryDefeatScript::onEnable() {
    engine::World& w = world();
    engine::SaveStore& store = w.store();
    // Counts up on each enable, whatever the result.
    store.setInt("isTDMPlayed", store.getInt("isTDMPlayed") + 1);
    platform::Services::of(w).analytics().progressionEvent(platform::ProgressionStatus::Start,
                                                           "Team Death Match Completed");
    // Game time stands still from here on, so the count-down below has to wait in real time to
    // advance at all.
    w.clock().setTimeScale(0);

    // A reference set on the component wins over the static instance.
    DTMManagerScript* manager = dtmManager ? dtmManager.get() : DTMManagerScript::Instance.get();
    if (manager) {
        TeamAPlayers = ranked(manager->teamAplayersData);
        TeamBPlayers = ranked(manager->teamBplayersData);
    } else {
        engine::log().error("TDMVictoryDefeatScript: no score manager, the result is a draw of nothing");
        TeamAPlayers.clear();
        TeamBPlayers.clear();
    }
    // Reset on each enable, since returnCountDown() uses this field as its loop counter and leaves
    // it at 0.
    counter = 10;
    if (timer) timer->setText("10 Sec.");
    fillRows(TeamAPlayers, TeamAListHolder, teamAPlayersName, teamAPlayerskill, teamAPlayersDeaths, TeamAPlayerFlags);
    fillRows(TeamBPlayers, TeamBListHolder, teamBPlayersName, teamBPlayerskill, teamBPlayersDeaths, TeamBPlayerFlags);
    for (auto& o : objToDisable)
        if (o) o->setActive(false);
    // The result rests on the manager's team totals, not on a sum of the rows shown. Without a
    // manager it is 0 to 0, which settle() handles as a draw.
    const int a = manager ? manager->TeamAKills : 0;
    const int b = manager ? manager->TeamBKills : 0;
    if (teamAtotalKills) teamAtotalKills->setText(std::to_string(a));
    if (teamBtotalKills) teamBtotalKills->setText(std::to_string(b));
    settle(a, b);
    startSequence(returnCountDown());
}

void TDMVictoryDefeatScript::settle(int teamA, int teamB) {
    SoundHandlerScript* shs = SoundHandlerScript::Insatnce.get();
    // The draw values are the starting point; the win and loss branches replace them. A score of
    // 12 to 9 ends with banner 0 and 5000 coins, 9 to 12 with banner 1 and 2500, 9 to 9 with
    // banner 2 and 3500.
    int reward = kDrawReward;
    int banner = 2;
    if (teamA > teamB) {
        engine::log().info("you Win!");
        banner = 0;
        reward = kWinReward;
        isWin = true;
        if (shs) {
            shs->TriggerWinLoss(0);
            shs->TriggerMatchWinVO();
        }
    } else if (teamA < teamB) {
        engine::log().info("you Lose!");
        banner = 1;
        reward = kLossReward;
        if (shs) {
            shs->TriggerMatchLossVO();
            shs->TriggerWinLoss(1);
        }
    } else {
        engine::log().info("you Draw!");
        // A draw uses the same cue as a win, but without a voice line.
        if (shs) shs->TriggerWinLoss(0);
    }
    // With too few pictures the banner keeps the one it has; the reward below is paid all the
    // same.
    if (taG && banner < static_cast<int>(tagsSprites.size())) taG->picture = tagsSprites[static_cast<std::size_t>(banner)];
    engine::SaveStore& store = world().store();
    // Adds to the saved balance, so each call pays again; nothing here remembers that a match was
    // already settled.
    store.setInt("haveCoins", store.getInt("haveCoins") + reward);
}

engine::Sequence TDMVictoryDefeatScript::returnCountDown() {
    // A press of the button does not stop this loop. If it does reach 0 after that, leaving_ turns
    // the final call into a no-op.
    while (counter > 0) {
        co_await engine::waitReal(3.0f);
        if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerTimerSFX();
        counter -= 1;
        if (timer) timer->setText(std::to_string(counter) + " Sec");
    }
    BtnNextTDMMatch();
}

void TDMVictoryDefeatScript::BtnNextTDMMatch() {
    // The button and the count-down can both ask; one load is enough.
    if (leaving_) return;
    leaving_ = true;
    // Raised before the load is requested, so it is already set by the time the menu scene
    // arrives.
    if (MMStatsHolder::Instance) MMStatsHolder::Instance->isModeSelection = true;
    if (loadingScreen) loadingScreen->setActive(true);
    asyncLoadLevel = world().scenes().loadAsync("MM");
    // Null means the load did not even begin; a load that fails later is reported by followLoad().
    if (!asyncLoadLevel) {
        engine::log().error("TDMVictoryDefeatScript: cannot load MM");
        // Lets the button, or the count-down once it reaches 0, try again.
        leaving_ = false;
        return;
    }
    startSequence(followLoad(asyncLoadLevel));
}

// The handle is taken by value so that the sequence holds its own share and the load outlives each
// suspension, even if asyncLoadLevel is replaced.
engine::Sequence TDMVictoryDefeatScript::followLoad(std::shared_ptr<engine::AsyncLoad> load) {
    // Both outcomes end the loop; without the failure test a broken load would be polled forever.
    while (!load->isDone() && !load->failed()) {
        // Scaled so that a progress of 0.9 fills the bar: 0.45 shows as half.
        if (loadingBar) loadingBar->setFillAmount(load->progress() / 0.9f);
        co_await engine::nextFrame();
    }
    if (load->failed()) engine::log().error("TDMVictoryDefeatScript: loading MM failed");
}

void TDMVictoryDefeatScript::TriggerAdsByID(int /*adsID*/) {
    engine::SaveStore& store = world().store();
    // The flag is kept in the save store, so the immediate showing is used up across sessions, not
    // per match.
    if (store.getInt("tdmBtnNext") == 0) {
        if (tBtnNext) tBtnNext->setActive(true);
        store.setInt("tdmBtnNext", 1);
    } else {
        invoke("EnableNextT", 5.0f);
    }
}

// TriggerAdsByID() refers to this method by a string, so a rename has to change that string and
// the op name in reflect() too.
void TDMVictoryDefeatScript::EnableNextT() {
    if (tBtnNext) tBtnNext->setActive(true);
}

// Nothing in this class calls this or TriggerTDMSlide(); both are registered as ops in reflect()
// and stay silent without a sound handler.
void TDMVictoryDefeatScript::TriggerTDMSlam() {
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerWinSlam();
}

void TDMVictoryDefeatScript::TriggerTDMSlide() {
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerWindowApperSFX();
}

}  // namespace game
