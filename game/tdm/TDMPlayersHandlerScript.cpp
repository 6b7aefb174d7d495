// TDMPlayersHandlerScript.cpp -- the team match lobby: both rosters drawn, revealed and counted down.
#include "game/tdm/TDMPlayersHandlerScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/meta/MMHandler.h"

namespace game {

// Runs the lobby before a team match. In the MM scene onEnable() draws both rosters at once, then
// starts three sequences side by side: one reveals each team row by row and a third counts down to
// the start. Each revealed member is also appended to the stats holder, whose name lists give the
// level its team sizes and companion names. The start button and the count-down meet in
// startMatch(), where started_ lets only the first through.
void TDMPlayersHandlerScript::reflect(engine::TypeBuilder<TDMPlayersHandlerScript>& t) {
    using T = TDMPlayersHandlerScript;
    t.field("isStartClick", &T::isStartClick)
        .field("playerID", &T::playerID)
        .field("flages", &T::flages)
        .field("ownPlayerName", &T::ownPlayerName)
        .field("ownPlayerFlagSprite", &T::ownPlayerFlagSprite)
        .field("BOTS", &T::BOTS)
        .field("TeamAPlayers", &T::TeamAPlayers)
        .field("TeamBPlayers", &T::TeamBPlayers)
        .field("playerInTeamA", &T::playerInTeamA)
        .field("playerInTeamB", &T::playerInTeamB)
        .field("teamAPlayerDataHolder", &T::teamAPlayerDataHolder)
        .field("teamAPlayerFlags", &T::teamAPlayerFlags)
        .field("teamAPlayersName", &T::teamAPlayersName)
        .field("teamAPlayersKills", &T::teamAPlayersKills)
        .field("teamAPlayersDeaths", &T::teamAPlayersDeaths)
        .field("teamBPlayerDataHolder", &T::teamBPlayerDataHolder)
        .field("teamBPlayerFlags", &T::teamBPlayerFlags)
        .field("teamBPlayersName", &T::teamBPlayersName)
        .field("teamBPlayersKills", &T::teamBPlayersKills)
        .field("teamBPlayersDeaths", &T::teamBPlayersDeaths)
        .field("btnStart", &T::btnStart)
        .field("countDown", &T::countDown)
        .field("counter", &T::counter)
        .field("msh", &T::msh)
        .op("BtnStartOnClick", &T::BtnStartOnClick);
}
FPS_REGISTER(TDMPlayersHandlerScript)

namespace {

// Null when there is neither an instance nor one in the scene; the reveal sequences then still
// draw their rows but hand nothing on.
MMStatsHolder* findHolder(engine::World& w) {
    if (MMStatsHolder::Instance) return MMStatsHolder::Instance.get();
    return w.findObjectOfType<MMStatsHolder>(true);
}

// Gives null both for an index past the end and for an unset reference, so callers need one test
// for a row the scene does not provide.
template <class T>
T* at(const std::vector<engine::Ref<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

void TDMPlayersHandlerScript::onEnable() {
    engine::World& w = world();
    // Lets a lobby that is enabled again start a match again.
    started_ = false;
    // In other scenes the component only hides the start button and looks up the holder: no teams
    // are drawn and no count-down runs.
    if (w.scenes().currentName() != "MM") {
        if (btnStart) btnStart->setActive(false);
        msh = findHolder(w);
        return;
    }
    TeamAPlayers.clear();
    TeamBPlayers.clear();
    const int flagID = w.store().getInt("SelectedFlagID");
    // A saved id outside the list gives an empty picture name instead of reading past the end.
    ownPlayerFlagSprite =
        flagID >= 0 && flagID < static_cast<int>(flages.size()) ? flages[static_cast<std::size_t>(flagID)] : "";
    ownPlayerName = w.store().getString("PlayerName");
    if (BOTS.empty()) {
        // Without a pool there is nobody to draw; the lobby stays empty rather than failing later.
        engine::log().error("TDMPlayersHandlerScript: the bot pool is empty");
        // Returning before the sequences start also means no count-down, so no match starts by
        // itself.
        return;
    }
    // The upper bound is exclusive: 1, 2 or 3 bots, which makes team A two to four strong with the
    // player.
    playerInTeamA = w.random().range(1, 4);
    playerInTeamB = 4;
    drawTeams(w.random(), BOTS, playerInTeamA, PlayerInfo(0, ownPlayerName, ownPlayerFlagSprite), TeamAPlayers,
              TeamBPlayers);
    msh = findHolder(w);
    // The rosters are complete before the first reveal, so the sequences only read them and their
    // order of running does not matter to the draw.
    startSequence(revealTeamA());
    startSequence(revealTeamB());
    startSequence(countDownSequence());
}

void TDMPlayersHandlerScript::drawTeams(engine::Random& random, const std::vector<PlayerInfo>& pool, int botsInTeamA,
                                        const PlayerInfo& player, std::vector<PlayerInfo>& teamA,
                                        std::vector<PlayerInfo>& teamB) {
    // Without putting a bot back until the whole pool has been drawn: one handle on both sides of a match (or
    // twice in a team) reads as a broken roster, and the kill feed could show a bot killing itself. Only a pool
    // smaller than both rosters repeats.
    teamA.clear();
    // Both outputs are emptied before the pool is read, so the pool must not be the same vector as
    // either team.
    teamB.clear();
    if (pool.empty()) return;
    // Indices of the pool's bots not drawn yet, shared by both teams' draws. The largest match
    // takes 3 + 4 = 7 bots, so a pool of seven or more never repeats one.
    std::vector<std::size_t> left;
    const auto draw = [&]() -> const PlayerInfo& {
        // Runs on the first draw and again whenever the pool is used up. With three bots, the
        // fourth draw refills the list and may return a bot already placed.
        if (left.empty())
            for (std::size_t i = pool.size(); i-- > 0;) left.push_back(i);
        const std::size_t k = static_cast<std::size_t>(random.range(0, static_cast<int>(left.size())));
        // Saved before the erase, which shifts the later entries down and would leave another
        // index at k.
        const std::size_t picked = left[k];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
        return pool[picked];
    };
    // The loop includes botsInTeamA, so 2 gives bot, player, bot. The count must be at least 1, or
    // index 1 is never reached and the player is left out. The player's turn takes no draw from
    // the pool.
    for (int i = 0; i <= botsInTeamA; ++i) teamA.push_back(i == 1 ? player : draw());
    for (int i = 0; i < 4; ++i) teamB.push_back(draw());
}

// Fills one row from parallel widget lists, each looked up separately, so a list that is too short
// only leaves its own part blank. The holder object is switched on last, when the texts are
// already in place.
void TDMPlayersHandlerScript::fillRow(const PlayerInfo& member, std::size_t row, bool teamA) {
    auto& flagImages = teamA ? teamAPlayerFlags : teamBPlayerFlags;
    if (auto* f = at(flagImages, row)) f->picture = member.playerFlagSprite;
    if (auto* t = at(teamA ? teamAPlayersName : teamBPlayersName, row)) t->setText(member.playerName);
    if (auto* t = at(teamA ? teamAPlayersKills : teamBPlayersKills, row)) t->setText(std::to_string(member.playerKills));
    if (auto* t = at(teamA ? teamAPlayersDeaths : teamBPlayersDeaths, row))
        t->setText(std::to_string(member.playerDeaths));
    if (auto* holder = at(teamA ? teamAPlayerDataHolder : teamBPlayerDataHolder, row)) holder->setActive(true);
}

// Publishes each name and flag together with its row, in roster order, so an index in the holder's
// lists matches the member's index in TeamAPlayers if the lists began empty. The waits are in real
// time and do not depend on the time scale.
engine::Sequence TDMPlayersHandlerScript::revealTeamA() {
    for (std::size_t i = 0; i < TeamAPlayers.size(); ++i) {
        co_await engine::waitReal(0.7f);
        fillRow(TeamAPlayers[i], i, true);
        if (msh) {
            msh->TeamANames.push_back(TeamAPlayers[i].playerName);
            msh->TeamAFlagSprites.push_back(TeamAPlayers[i].playerFlagSprite);
        }
    }
}

engine::Sequence TDMPlayersHandlerScript::revealTeamB() {
    for (std::size_t i = 0; i < TeamBPlayers.size(); ++i) {
        co_await engine::waitReal(0.6f);
        fillRow(TeamBPlayers[i], i, false);
        if (msh) {
            msh->TeamBNames.push_back(TeamBPlayers[i].playerName);
            msh->TeamBFlagSprites.push_back(TeamBPlayers[i].playerFlagSprite);
        }
    }
    // Offered only after the last team B row: four rows at 0.6 s each make it appear after about
    // 2.4 s.
    if (btnStart) btnStart->setActive(true);
}

// Waits one second, then shows a number per second in game time. From 10 the read-out goes down to
// 1 and the match starts after about 11 s; 0 is never shown.
engine::Sequence TDMPlayersHandlerScript::countDownSequence() {
    co_await engine::wait(1.0f);
    while (counter > 0) {
        if (countDown) countDown->setText(std::to_string(counter) + " Sec.");
        counter -= 1;
        if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerTimerSFX();
        co_await engine::wait(1.0f);
    }
    startMatch();
}

void TDMPlayersHandlerScript::BtnStartOnClick() { startMatch(); }

void TDMPlayersHandlerScript::startMatch() {
    // Start pressed and the count-down running out lead to the same one load.
    if (started_) return;
    // Set before the menu is called, so a second request during that call is already refused.
    started_ = true;
    // The static instance comes first; the scene search is the fallback when it is not set.
    if (MMHandler* menu = MMHandler::instance.get())
        menu->TriggerGameplay();
    else if (auto* found = world().findObjectOfType<MMHandler>(true))
        found->TriggerGameplay();
    else
        engine::log().error("TDMPlayersHandlerScript: no main menu to start the match from");
}

}  // namespace game
