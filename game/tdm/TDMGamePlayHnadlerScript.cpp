// TDMGamePlayHnadlerScript.cpp -- places the player and spawns both teams when a team match level starts.
#include "game/tdm/TDMGamePlayHnadlerScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/player/PlayerCompanionHandlerScript.h"

namespace game {

// Sets up a team match level in two stages. start() takes the team sizes from the stats holder,
// switches scene objects off and on and places the player; a sequence then spawns companions and
// enemy bots 0.3 s later. spawnTeams() works from the msh and counts that start() left behind, so
// the holder's name lists must be filled before start() runs. Each member's spawn point is a
// separate random draw, so two members can get the same one.
void TDMGamePlayHnadlerScript::reflect(engine::TypeBuilder<TDMGamePlayHnadlerScript>& t) {
    using T = TDMGamePlayHnadlerScript;
    t.field("teamAPlayerPos", &T::teamAPlayerPos)
        .field("playerCompanion", &T::playerCompanion)
        .field("companionTeamA", &T::companionTeamA)
        .field("teamBPlayerPos", &T::teamBPlayerPos)
        .field("teamBCompanion", &T::teamBCompanion)
        .field("teamBBots", &T::teamBBots)
        .field("objDisableOnStart", &T::objDisableOnStart)
        .field("objEnableOnStart", &T::objEnableOnStart)
        .field("msh", &T::msh);
}
FPS_REGISTER(TDMGamePlayHnadlerScript)

engine::GameObject* TDMGamePlayHnadlerScript::randomPlace(const std::vector<engine::Ref<engine::GameObject>>& places) {
    // Null means the list has no points: the spawn loops stop on it, while start() passes it on to
    // the hub.
    if (places.empty()) return nullptr;
    // The upper bound is exclusive, so three places give index 0, 1 or 2.
    const int i = world().random().range(0, static_cast<int>(places.size()));
    return places[static_cast<std::size_t>(i)].get();
}

void TDMGamePlayHnadlerScript::start() {
    engine::World& w = world();
    // The scene is searched only when no static instance is set. If that finds nothing either,
    // both counts become 0 and neither team is spawned.
    msh = MMStatsHolder::Instance ? MMStatsHolder::Instance.get() : w.findObjectOfType<MMStatsHolder>(true);
    companionTeamA = msh ? static_cast<int>(msh->TeamANames.size()) : 0;
    teamBBots = msh ? static_cast<int>(msh->TeamBNames.size()) : 0;
    for (auto& o : objDisableOnStart)
        if (o) o->setActive(false);
    for (auto& o : objEnableOnStart)
        if (o) o->setActive(true);
    GameManagerScript* hub = GameManagerScript::Instance.get();
    if (hub) {
        hub->SwitchToFPSController();
        hub->ResetPlayerFPSPosition(randomPlace(teamAPlayerPos));
    } else {
        engine::log().error("TDMGamePlayHnadlerScript: no level hub to place the player");
    }
    // Started last, because the sequence reads the counts and msh set above.
    startSequence(spawnTeams());
}

engine::Sequence TDMGamePlayHnadlerScript::spawnTeams() {
    co_await engine::wait(0.3f);
    engine::World& w = world();
    // The player is the remaining member of team A.
    for (int i = 0; i < companionTeamA - 1; ++i) {
        // A missing or unset template costs only its own member; i still moves on, so later
        // templates are tried.
        if (i >= static_cast<int>(playerCompanion.size()) || !playerCompanion[static_cast<std::size_t>(i)]) continue;
        engine::GameObject* at = randomPlace(teamAPlayerPos);
        // An empty point list will not fill up during the loop, so the rest of the team is given
        // up; team B is still spawned from its own list.
        if (!at) break;
        engine::GameObject* copy =
            w.instantiate(*playerCompanion[static_cast<std::size_t>(i)], at->position(), at->rotation());
        auto* mate = copy ? copy->getComponent<PlayerCompanionHandlerScript>() : nullptr;
        if (!mate || !msh) continue;
        // The roster slot comes from the spawned companion's own ID, not from i. A negative ID
        // would wrap to a huge number in this cast, which is why the sign is tested on the ID
        // itself below.
        const auto slot = static_cast<std::size_t>(mate->companionID);
        if (mate->companionID >= 0 && slot < msh->TeamANames.size()) mate->ToSetCompanionName(msh->TeamANames[slot]);
        // Names and flags are checked against their own lengths, so a short flag list still leaves
        // the name set.
        if (mate->companionID >= 0 && slot < msh->TeamAFlagSprites.size())
            mate->ToSetCompanionFlag(msh->TeamAFlagSprites[slot]);
    }
    // Runs for the full count, with no one subtracted: the player is on team A, so four names here
    // ask for four bots.
    for (int i = 0; i < teamBBots; ++i) {
        if (i >= static_cast<int>(teamBCompanion.size()) || !teamBCompanion[static_cast<std::size_t>(i)]) continue;
        engine::GameObject* at = randomPlace(teamBPlayerPos);
        if (!at) break;
        w.instantiate(*teamBCompanion[static_cast<std::size_t>(i)], at->position(), at->rotation());
    }
    // Comes after both loops, so the line also plays when some or all of the spawns were skipped.
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerAtStartVO();
}

}  // namespace game
