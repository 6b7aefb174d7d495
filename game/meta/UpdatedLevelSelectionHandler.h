// UpdatedLevelSelectionHandler.h -- the paged level grid, built from a page template each time it opens.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class MMStatsHolder;
class TimedNote;

class UpdatedLevelSelectionHandler : public engine::Component {
    FPS_COMPONENT(UpdatedLevelSelectionHandler, engine::Component)
public:
    engine::Ref<engine::GameObject> screenPrefab;
    int screenCount = 0;
    engine::Ref<engine::GameObject> screenParentObj;
    int levelLimit = 100;
    int multiplier = 26;
    std::vector<engine::Ref<engine::Button>> screenBtns;
    std::vector<engine::Ref<engine::GameObject>> isSelectedLevels;
    engine::Ref<engine::GameObject> fake_loading;
    engine::Ref<MMStatsHolder> msh;
    std::string prefixTag;
    std::vector<engine::Ref<engine::GameObject>> screen;
    std::vector<engine::Ref<engine::GameObject>> btnLevels;
    std::vector<engine::Ref<engine::Text>> LevelTextCount;
    std::vector<engine::Ref<engine::GameObject>> levelHighLighter;
    int totalCount = 0;
    int countScreenIndex = 0;
    bool isFindDefaultScreen = false;
    int countTemp = 0;
    int i1 = 0;
    // Says what opens a locked level when its lock is tapped.
    engine::Ref<TimedNote> lockNote;

    void onEnable() override;
    void onDisable() override;

    void TriggerGameplyaScene();
    void BtnOnNextScreenClick();
    void BtnOnPreviousScreenClick();
    void SetHighLighter(int levelCount);
    void BtnOnLevelClick(int levelID);
    // The tap on a locked level's lock (a child "Lock" of its button, shown while the level is closed).
    void BtnOnLockedLevelClick(engine::Button* lock);
    void SetUISHinny() {}
    void OnEnvClickByID(int) {}
    void HighlightedCurrentLevelIcon() {}
    void LockAllLevel() {}
    void UnlockLevel() {}

private:
    int findDefaultScreen(int levelCount);
    void showOnlyPage(int index);
    void setPageButton(std::size_t which, bool interactable);
};

}  // namespace game
