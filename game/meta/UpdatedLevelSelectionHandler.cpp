// UpdatedLevelSelectionHandler.cpp -- pages are copies of one template; level n is the n-th button over all pages.
#include "game/meta/UpdatedLevelSelectionHandler.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/meta/TimedNote.h"
#include "game/meta/fake_loading.h"

namespace game {

// Builds the level pages from a template when the screen is enabled and destroys them when it is
// disabled. Enabling picks the saved count for the current mode, numbers the buttons across the
// pages and locks those beyond the next level. Paging then moves countScreenIndex, while a level
// tap stores the choice in the stats holder, whose environment later decides the scene to load.
// The lists btnLevels, LevelTextCount and levelHighLighter run in parallel: index i belongs to
// level i + 1.
void UpdatedLevelSelectionHandler::reflect(engine::TypeBuilder<UpdatedLevelSelectionHandler>& t) {
    using U = UpdatedLevelSelectionHandler;
    t.field("screenPrefab", &U::screenPrefab)
        .field("screenCount", &U::screenCount)
        .field("screenParentObj", &U::screenParentObj)
        .field("levelLimit", &U::levelLimit)
        .field("multiplier", &U::multiplier)
        .field("screenBtns", &U::screenBtns)
        .field("isSelectedLevels", &U::isSelectedLevels)
        .field("fake_loading", &U::fake_loading)
        .field("msh", &U::msh)
        .field("prefixTag", &U::prefixTag)
        .field("screen", &U::screen)
        .field("btnLevels", &U::btnLevels)
        .field("LevelTextCount", &U::LevelTextCount)
        .field("levelHighLighter", &U::levelHighLighter)
        .field("totalCount", &U::totalCount)
        .field("countScreenIndex", &U::countScreenIndex)
        .field("isFindDefaultScreen", &U::isFindDefaultScreen)
        .field("countTemp", &U::countTemp)
        .field("i1", &U::i1)
        .field("lockNote", &U::lockNote)
        .op("TriggerGameplyaScene", &U::TriggerGameplyaScene)
        .op("BtnOnNextScreenClick", &U::BtnOnNextScreenClick)
        .op("BtnOnPreviousScreenClick", &U::BtnOnPreviousScreenClick)
        .op("SetHighLighter", &U::SetHighLighter)
        .op("BtnOnLevelClick", &U::BtnOnLevelClick)
        .op("BtnOnLockedLevelClick", &U::BtnOnLockedLevelClick)
        .op("SetUISHinny", &U::SetUISHinny)
        .op("OnEnvClickByID", &U::OnEnvClickByID)
        .op("HighlightedCurrentLevelIcon", &U::HighlightedCurrentLevelIcon)
        .op("LockAllLevel", &U::LockAllLevel)
        .op("UnlockLevel", &U::UnlockLevel);
}
FPS_REGISTER(UpdatedLevelSelectionHandler)

namespace {
// The surviving holder wins over a menu scene's own copy, which removes itself on its first frame.
MMStatsHolder* holderOf(engine::World& world) {
    if (MMStatsHolder::Instance && !MMStatsHolder::Instance->isDestroyed()) return MMStatsHolder::Instance.get();
    return world.findObjectOfType<MMStatsHolder>(true);
}
}  // namespace

namespace {
void clickSound(engine::World& world, int id) {
    if (auto* shs = world.findObjectOfType<SoundHandlerScript>()) shs->BtnClickSFX(id);
}
}  // namespace

void UpdatedLevelSelectionHandler::setPageButton(std::size_t which, bool interactable) {
    // Slot 0 is the button to the previous page and slot 1 the one to the next; an absent or unset
    // slot is skipped.
    if (which < screenBtns.size() && screenBtns[which]) screenBtns[which]->interactable = interactable;
}

// An index that matches no page hides them all.
void UpdatedLevelSelectionHandler::showOnlyPage(int index) {
    for (std::size_t i = 0; i < screen.size(); ++i)
        if (screen[i]) screen[i]->setActive(static_cast<int>(i) == index);
}

void UpdatedLevelSelectionHandler::onEnable() {
    msh = holderOf(world());
    if (!msh) {
        engine::log().error("UpdatedLevelSelectionHandler: no stats holder");
        return;
    }
    auto& store = world().store();
    const std::string envKey = "LevelCountEnv" + std::to_string(msh->selectedEnvID);
    // Mode 2 keeps separate progress for each environment, so environment 3 reads
    // "LevelCountEnv3"; other modes share "LevelCount".
    prefixTag = msh->selectedMode == 2 ? envKey : "LevelCount";
    engine::log().info("prefixTag " + std::to_string(store.getInt(envKey)));
    msh->selectedLevelID = store.getInt(prefixTag);

    if (!screenPrefab) {
        engine::log().error("UpdatedLevelSelectionHandler: no page template");
        return;
    }
    for (int i = 1; i <= screenCount; ++i) {
        engine::GameObject* page = world().instantiate(*screenPrefab, screenPrefab->position(),
                                                       screenPrefab->rotation(), nullptr);
        page->setName("Screen_" + std::to_string(i));
        page->setParent(screenParentObj.get(), false);
        screen.emplace_back(page);
    }

    // The count is the zero-based index of the next level: at 4, buttons 1 to 5 are open and those
    // from 6 on are locked.
    const int c = store.getInt(prefixTag);
    for (auto& pageRef : screen) {
        engine::GameObject* page = pageRef.get();
        for (std::size_t k = 0; k < page->childCount(); ++k) {
            engine::GameObject* button = page->child(k);
            btnLevels.emplace_back(button);
            // The template's child order matters: the highlight comes first and the label second.
            engine::GameObject* highlight = button->child(0);
            engine::GameObject* label = button->child(1);
            // A button without a label still adds a null entry, which keeps the three lists in
            // step.
            LevelTextCount.emplace_back(label ? label->getComponent<engine::Text>() : nullptr);
            levelHighLighter.emplace_back(highlight);
            // Numbering carries on from page to page: with 10 buttons on a page, the second page
            // starts at 11.
            const int n = ++totalCount;
            // A button past the limit is hidden but keeps its number and its list entries, so
            // later indexes do not shift.
            if (n > levelLimit) button->setActive(false);
            engine::log().info("Total " + std::to_string(n) + " PLZ " + std::to_string(c));
            if (n > c + 1)
                if (auto* b = button->getComponent<engine::Button>()) b->interactable = false;
            if (engine::GameObject* lock = button->find("Lock")) lock->setActive(n > c + 1);
            // BtnOnLockedLevelClick reads the level number back from this name, so it must stay a
            // plain number.
            button->setName(std::to_string(n));
            if (auto& text = LevelTextCount.back()) text->setText("LEVEL " + std::to_string(n));
        }
        page->setActive(false);
    }

    // Asked three times, as the menu always did; only the first ask of the component's life searches.
    findDefaultScreen(c);
    findDefaultScreen(c);
    countScreenIndex = findDefaultScreen(c);
    showOnlyPage(countScreenIndex);
    SetHighLighter(c);
    // There is nothing before the first page to go back to.
    if (countScreenIndex == 0) setPageButton(0, false);
}

// Finds the page holding a zero-based level by widening countTemp by one page's worth of levels
// per round and moving countScreenIndex on after each miss. With both starting at 0, a multiplier
// of 10 and a count of 12, the first round tests 0 to 9 and misses; the second reaches 12 below 20
// and returns page 1.
int UpdatedLevelSelectionHandler::findDefaultScreen(int levelCount) {
    if (screenCount <= 0) return countScreenIndex;
    for (int round = 0; round < screenCount; ++round) {
        engine::log().info("--1");
        countTemp += multiplier;
        engine::log().info("countTemp " + std::to_string(countTemp));
        for (int j = 0; j < countTemp; ++j) {
            engine::log().info("--");
            if (j == levelCount) {
                isFindDefaultScreen = true;
                return countScreenIndex;
            }
            // Once a page has been found, the scan stops at its first step and the index comes
            // back unchanged, so enabling the screen again returns to the page last shown.
            if (isFindDefaultScreen) return countScreenIndex;
        }
        ++countScreenIndex;
        engine::log().info("Added Screen");
    }
    return countScreenIndex;
}

// Undoes what onEnable built. That method appends to these lists and counts on from totalCount, so
// without the clearing a second visit would keep stale entries and number its first button after
// the last old one. The page index is kept.
void UpdatedLevelSelectionHandler::onDisable() {
    if (lockNote) lockNote->Hide();
    for (auto& page : screen)
        if (page) world().destroy(page.get());
    screen.clear();
    btnLevels.clear();
    LevelTextCount.clear();
    levelHighLighter.clear();
    totalCount = 0;
}

void UpdatedLevelSelectionHandler::BtnOnNextScreenClick() {
    // With three pages, index 2 is the last, and a tap there changes nothing and makes no sound.
    if (countScreenIndex + 1 >= static_cast<int>(screen.size())) return;
    // After a step forward there is always a page to go back to.
    setPageButton(0, true);
    clickSound(world(), 3);
    ++countScreenIndex;
    showOnlyPage(countScreenIndex);
    if (screenCount == countScreenIndex + 1) setPageButton(1, false);
}

void UpdatedLevelSelectionHandler::BtnOnPreviousScreenClick() {
    if (countScreenIndex <= 0) return;
    // Likewise, after a step back there is a page ahead again.
    setPageButton(1, true);
    --countScreenIndex;
    clickSound(world(), 3);
    showOnlyPage(countScreenIndex);
    if (countScreenIndex == 0) setPageButton(0, false);
}

// Takes the zero-based count, so 4 marks level 5. The old marks are cleared before the range
// check, so a count past the last button leaves none lit.
void UpdatedLevelSelectionHandler::SetHighLighter(int levelCount) {
    for (auto& mark : levelHighLighter)
        if (mark) mark->setActive(false);
    if (levelCount < 0 || levelCount >= static_cast<int>(levelHighLighter.size())) {
        engine::log().error("UpdatedLevelSelectionHandler: no level button " + std::to_string(levelCount + 1) +
                            " to highlight");
        return;
    }
    if (auto& mark = levelHighLighter[static_cast<std::size_t>(levelCount)]) mark->setActive(true);
}

void UpdatedLevelSelectionHandler::BtnOnLevelClick(int levelID) {
    // The holder is looked up again in case none was found when the screen was enabled.
    if (!msh) msh = holderOf(world());
    if (msh) msh->selectedLevelID = levelID;
    clickSound(world(), 2);
    // At most one marker ends up on; an ID outside the list switches them all off.
    for (std::size_t i = 0; i < isSelectedLevels.size(); ++i)
        if (isSelectedLevels[i]) isSelectedLevels[i]->setActive(static_cast<int>(i) == levelID);
    engine::log().info("Clicked!");
}

void UpdatedLevelSelectionHandler::BtnOnLockedLevelClick(engine::Button* lock) {
    // The lock sits directly under its level button, whose name carries the number.
    engine::GameObject* level = lock && lock->gameObject() ? lock->gameObject()->parent() : nullptr;
    int number = 0;
    if (level) {
        const std::string& name = level->name();
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
        // The whole name has to be digits: "12" gives 12, while "12a" stops early and counts as 0,
        // as does "Screen_2".
        if (ec != std::errc() || end != name.data() + name.size()) number = 0;
    }
    // Level 1 has no level before it to finish, so the smallest number the note can speak of is 2.
    if (number < 2) {
        engine::log().error("UpdatedLevelSelectionHandler: a lock tap outside a locked level button");
        return;
    }
    clickSound(world(), 0);
    // Levels open one by one: the one before is the next to win.
    if (lockNote)
        lockNote->Show("Finish level " + std::to_string(number - 1) + " to unlock level " + std::to_string(number) +
                       ".");
}

void UpdatedLevelSelectionHandler::TriggerGameplyaScene() {
    if (!msh) msh = holderOf(world());
    if (!msh) {
        engine::log().error("UpdatedLevelSelectionHandler: no stats holder to start a level from");
        return;
    }
    if (msh->selectedMode == 2) engine::log().info("Profix LS :" + prefixTag);
    const int env = msh->selectedEnvID;
    // The environment ID indexes envSceneName directly, so it is checked at both ends before use.
    if (env < 0 || env >= static_cast<int>(msh->envSceneName.size())) {
        engine::log().error("UpdatedLevelSelectionHandler: no scene for environment " + std::to_string(env));
        return;
    }
    if (fake_loading) {
        // The bar reads the name on its first frame, so it goes in before the bar is switched on.
        if (auto* bar = fake_loading->getComponent<game::fake_loading>())
            bar->SceneNameToLoad = msh->envSceneName[static_cast<std::size_t>(env)];
        fake_loading->setActive(true);
    } else {
        engine::log().error("UpdatedLevelSelectionHandler: no loading bar");
    }
    // Reached only with a holder and a scene name for the environment; the early returns above
    // leave the saved flag as it was.
    world().store().setInt("MMTutorial", 1);
}

}  // namespace game
