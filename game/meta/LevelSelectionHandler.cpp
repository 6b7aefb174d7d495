// LevelSelectionHandler.cpp -- at most 42 levels per environment open; 43 means the last one was cleared.
#include "game/meta/LevelSelectionHandler.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/meta/SavedKeys.h"
#include "platform/Services.h"

namespace game {

// Drives the level picker from saved progress and records the player's choice in the shared stats
// holder. Enabling it selects environment 0 and then opens any environments earned. Picking an
// environment repaints the level buttons from that environment's progress value and preselects the
// furthest open level, and a level tap replaces that selection. TriggerGameplyaScene reads the
// chosen environment back from the holder and loads its scene.
void LevelSelectionHandler::reflect(engine::TypeBuilder<LevelSelectionHandler>& t) {
    using L = LevelSelectionHandler;
    t.field("btnLevels", &L::btnLevels)
        .field("btnLocks", &L::btnLocks)
        .field("isSelectedLevels", &L::isSelectedLevels)
        .field("btnLevelSprites", &L::btnLevelSprites)
        .field("envHighter", &L::envHighter)
        .field("EnvCheck", &L::EnvCheck)
        .field("checksSprites", &L::checksSprites)
        .field("envName", &L::envName)
        .field("btnEnv", &L::btnEnv)
        .field("envLocks", &L::envLocks)
        .field("levelDesText", &L::levelDesText)
        .field("levelHolderContent", &L::levelHolderContent)
        .field("soloEnvStatusTag", &L::soloEnvStatusTag)
        .field("soloModeEnvTags", &L::soloModeEnvTags)
        .field("loadingScreen", &L::loadingScreen)
        .field("loadingBar", &L::loadingBar)
        .field("msh", &L::msh)
        .op("OnEnvClickByID", &L::OnEnvClickByID)
        .op("BtnOnLevelClick", &L::BtnOnLevelClick)
        .op("TriggerGameplyaScene", &L::TriggerGameplyaScene);
}
FPS_REGISTER(LevelSelectionHandler)

namespace {
constexpr int kMaxOpenLevels = 42;

// Gives null both for an index outside the list and for an empty reference, so callers can walk
// parallel lists of different lengths with one check.
template <class T>
T* at(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

std::string sprite(const std::vector<std::string>& table, std::size_t i) {
    return i < table.size() ? table[i] : std::string();
}
}  // namespace

void LevelSelectionHandler::onEnable() {
    // Looked up again on each enabling, which replaces whatever msh held. It must come before
    // OnEnvClickByID, which writes the selection into it.
    msh = MMStatsHolder::current(world());
    OnEnvClickByID(0);
    environmentStatus();
    if (auto* intro = gameObject()->getComponent<engine::Animator>()) intro->setEnabled(true);
}

void LevelSelectionHandler::environmentStatus() {
    auto& store = world().store();
    const auto played = [&](int env) { return store.getInt(savedkey::Env + std::to_string(env)); };
    // Sixteen or more in any one of environments 1 to 3 opens 4 to 7 together. The flags are
    // written before the loop below reads its keys, so a tag naming one of them takes effect in
    // this same pass.
    if (played(1) > 15 || played(2) > 15 || played(3) > 15)
        for (int e = 4; e <= 7; ++e) store.setInt(savedkey::isEnv + std::to_string(e), 1);
    for (std::size_t i = 0; i < btnEnv.size(); ++i) {
        // This loop only opens environments. A button with no tag, or whose tag reads 0, keeps the
        // state it already had.
        if (i >= soloEnvStatusTag.size() || store.getInt(soloEnvStatusTag[i]) == 0) continue;
        if (btnEnv[i]) btnEnv[i]->interactable = true;
        if (auto* lock = at(envLocks, static_cast<int>(i))) lock->setActive(false);
    }
}

void LevelSelectionHandler::OnEnvClickByID(int env_ID) {
    for (std::size_t i = 0; i < btnEnv.size(); ++i)
        if (btnEnv[i])
            if (auto* shine = btnEnv[i]->gameObject()->child(0)) shine->setActive(i == 0);
    if (auto* shs = world().findObjectOfType<SoundHandlerScript>()) shs->BtnClickSFX(1);
    for (std::size_t i = 0; i < envHighter.size(); ++i)
        if (envHighter[i]) envHighter[i]->setActive(static_cast<int>(i) == env_ID);
    // All checks are reset first, so only the chosen environment ends up with the second picture.
    for (auto& check : EnvCheck)
        if (check) check->picture = sprite(checksSprites, 0);
    if (auto* check = at(EnvCheck, env_ID)) check->picture = sprite(checksSprites, 1);
    // An index without a name clears the labels instead of leaving the previous environment's name
    // there.
    const std::string name =
        env_ID >= 0 && env_ID < static_cast<int>(envName.size()) ? envName[static_cast<std::size_t>(env_ID)] : "";
    for (auto& text : levelDesText)
        if (text) text->setText(name);
    if (!msh) msh = MMStatsHolder::current(world());
    if (!msh) {
        engine::log().error("LevelSelectionHandler: no stats holder");
        return;
    }
    // Stored ahead of the mode test, so the environment is remembered in mode 1 as well, where the
    // level buttons are not rebuilt.
    msh->selectedEnvID = env_ID;
    if (levelHolderContent) levelHolderContent->anchoredPosition = {0, 0};
    if (msh->selectedMode == 0) {
        engine::log().info("Solo Mode");
        if (env_ID < 0 || env_ID >= static_cast<int>(soloModeEnvTags.size())) {
            engine::log().error("LevelSelectionHandler: no progress key for environment " + std::to_string(env_ID));
            return;
        }
        // The tag is itself the store key whose value says how many levels are open.
        const std::string& key = soloModeEnvTags[static_cast<std::size_t>(env_ID)];
        const int value = world().store().getInt(key);
        engine::log().info(std::to_string(value) + " ENV_id  " + std::to_string(env_ID));
        unlockLevels(key);
        highlightCurrent(value);
    } else if (msh->selectedMode == 1) {
        engine::log().info("Squard Mode");
    }
}

void LevelSelectionHandler::lockAll() {
    for (auto& b : btnLevels) {
        if (!b) continue;
        b->interactable = false;
        if (auto* image = b->gameObject()->getComponent<engine::Image>()) image->picture = sprite(btnLevelSprites, 0);
    }
    for (auto& lock : btnLocks)
        if (lock) lock->setActive(true);
}

void LevelSelectionHandler::unlockLevels(const std::string& key) {
    // Starting from everything locked keeps levels opened for the previously shown environment
    // from staying open in this one.
    lockAll();
    const int value = world().store().getInt(key);
    engine::log().info("Env_Tag :" + key + " " + std::to_string(value));
    // A value of 5 opens indices 0 to 4 and 0 opens none. The second condition stops at index 41,
    // so a value of 43 still opens 42 levels.
    for (int i = 0; i < value && i <= kMaxOpenLevels - 1; ++i) {
        if (auto* b = at(btnLevels, i)) {
            b->interactable = true;
            if (auto* image = b->gameObject()->getComponent<engine::Image>())
                image->picture = sprite(btnLevelSprites, 1);
        }
        // Looked up apart from the button, so a gap in one list does not hold back the other.
        if (auto* lock = at(btnLocks, i)) lock->setActive(false);
    }
}

void LevelSelectionHandler::highlightCurrent(int value) {
    for (auto& mark : isSelectedLevels)
        if (mark) mark->setActive(false);
    // Progress counts from one and marks from zero: 5 selects index 4. Both 42 and 43 select 41,
    // the last level. A value of 0 gives -1, which finds no mark, and selectedLevelID then keeps
    // its earlier value.
    const int i = value == 43 ? 41 : value - 1;
    auto* mark = at(isSelectedLevels, i);
    if (!mark) {
        engine::log().error("LevelSelectionHandler: no level mark " + std::to_string(i));
        return;
    }
    mark->setActive(true);
    // Makes the highlighted level the selected one even if the player never taps a level.
    if (msh) msh->selectedLevelID = i;
}

void LevelSelectionHandler::BtnOnLevelClick(int levelID) {
    if (!msh) msh = MMStatsHolder::current(world());
    if (!msh) return;
    // Stored zero-based, while the analytics text below adds one: levelID 4 is reported as "Level
    // 5".
    msh->selectedLevelID = levelID;
    if (auto* shs = world().findObjectOfType<SoundHandlerScript>()) shs->BtnClickSFX(2);
    for (std::size_t i = 0; i < isSelectedLevels.size(); ++i)
        if (isSelectedLevels[i]) isSelectedLevels[i]->setActive(static_cast<int>(i) == levelID);
    platform::Services::of(world()).analytics().progressionEvent(
        platform::ProgressionStatus::Start, "Env " + std::to_string(msh->selectedEnvID) + " Level " +
                                                std::to_string(msh->selectedLevelID + 1) + " Clicked");
}

void LevelSelectionHandler::TriggerGameplyaScene() {
    if (!msh) msh = MMStatsHolder::current(world());
    if (!msh) return;
    const int env = msh->selectedEnvID;
    // Checked before the loading screen appears, so a bad index leaves the player on the picker
    // rather than behind a screen with no load running.
    if (env < 0 || env >= static_cast<int>(msh->envSceneName.size())) {
        engine::log().error("LevelSelectionHandler: no scene for environment " + std::to_string(env));
        return;
    }
    if (loadingScreen) loadingScreen->setActive(true);
    auto load = world().scenes().loadAsync(msh->envSceneName[static_cast<std::size_t>(env)]);
    if (load) startSequence(followLoad(std::move(load)));
}

// The load is taken by value so that the sequence shares ownership of it across its frame waits.
engine::Sequence LevelSelectionHandler::followLoad(std::shared_ptr<engine::AsyncLoad> load) {
    // Testing failed() as well ends the loop for a load that will never be done.
    while (!load->isDone() && !load->failed()) {
        // Scaled so the bar is full at a progress of 0.9; 0.45 fills half of it.
        if (loadingBar) loadingBar->setFillAmount(load->progress() / 0.9f);
        co_await engine::nextFrame();
    }
}

// Leaves the buttons locked while hidden, so the next enabling does not begin with old unlocks on
// show, even in a mode that does not rebuild them.
void LevelSelectionHandler::onDisable() { lockAll(); }

}  // namespace game
