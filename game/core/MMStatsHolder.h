// MMStatsHolder.h -- carries the player's selection, the level table and the team rosters across scene loads.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/core/LevelStats.h"

namespace engine {
class Text;
}

namespace game {

class SoundHandlerScript;

class MMStatsHolder : public engine::Component {
    FPS_COMPONENT(MMStatsHolder, engine::Component)
public:
    static engine::Ref<MMStatsHolder> Instance;
    // The holder the menus write their choices into: the surviving one wins over a menu scene's own copy,
    // which removes itself on its first frame; null when there is none.
    static MMStatsHolder* current(engine::World& world);

    int selectedLevelID = 0;
    int selectedEnvID = 0;
    int selectedMode = 0;
    engine::Ref<SoundHandlerScript> shs;
    bool isModeSelection = false;
    std::vector<std::string> envSceneName;
    std::vector<std::string> TeamANames;
    // Flag pictures by name, in roster order.
    std::vector<std::string> TeamAFlagSprites;
    std::vector<std::string> TeamBNames;
    std::vector<std::string> TeamBFlagSprites;
    std::vector<LevelStats> LevelsData;
    bool isCQ16 = false;
    bool isSpectre = false;

    void start() override;

    // Rebuilds the level table with `maxLevel` default rows.
    void DesignLevel(int maxLevel);
    // The coin-adding animation, not started: the caller runs it on a component of its own. The saved
    // balance rises by `amount` at its first step.
    engine::Sequence AddTotalCoins(int amount, engine::Ref<engine::Text> achievedCoinsTM);
    // Starts the coin-removing animation on the holder, so it outlives the caller's screen; the caller has
    // already lowered the saved balance.
    void ReductAmountM(int amount_, engine::Text* achievedCoinsTM_);
    engine::Sequence ReductCash(int amount, engine::Ref<engine::Text> achievedCoinsTM);

private:
    // One tick: moves the displayed number by `delta`; false when the text is not a plain integer.
    static bool shiftDisplayed(engine::Text* text, int delta);
    static int stepOf(int amount);
};

}  // namespace game
