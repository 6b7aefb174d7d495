// LevelSelectionHandler.h -- the fixed level grid: authored buttons per environment, locks and its own load.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
// The members below hold these types only through engine::Ref and std::shared_ptr, so naming them
// is enough here. Code that calls into a button, image or load must include its full header.
class AsyncLoad;
class Button;
class Image;
class Text;
class UiRect;
}  // namespace engine

namespace game {

class MMStatsHolder;

class LevelSelectionHandler : public engine::Component {
    FPS_COMPONENT(LevelSelectionHandler, engine::Component)
public:
    // Entries in this list and the other Ref lists can be empty, so test each one before use, as
    // well as the index.
    std::vector<engine::Ref<engine::Button>> btnLevels;
    std::vector<engine::Ref<engine::GameObject>> btnLocks;
    std::vector<engine::Ref<engine::GameObject>> isSelectedLevels;
    // [0] locked, [1] open.
    std::vector<std::string> btnLevelSprites;
    std::vector<engine::Ref<engine::GameObject>> envHighter;
    std::vector<engine::Ref<engine::Image>> EnvCheck;
    // [0] off, [1] on.
    std::vector<std::string> checksSprites;
    std::vector<std::string> envName;
    // Each button's first child is its shine effect.
    std::vector<engine::Ref<engine::Button>> btnEnv;
    std::vector<engine::Ref<engine::GameObject>> envLocks;
    std::vector<engine::Ref<engine::Text>> levelDesText;
    engine::Ref<engine::UiRect> levelHolderContent;
    std::vector<std::string> soloEnvStatusTag;
    std::vector<std::string> soloModeEnvTags;
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::Image> loadingBar;
    engine::Ref<MMStatsHolder> msh;

    void onEnable() override;
    void onDisable() override;

    void OnEnvClickByID(int env_ID);
    void BtnOnLevelClick(int levelID);
    void TriggerGameplyaScene();

private:
    void environmentStatus();
    void unlockLevels(const std::string& key);
    void highlightCurrent(int value);
    void lockAll();
    // The load is taken by value on purpose. A coroutine copies its parameters into its own frame,
    // so this copy keeps the load alive across every suspension, even after the caller has dropped
    // its own pointer. Taking it by reference could leave the sequence reading a dead pointer on a
    // later frame.
    engine::Sequence followLoad(std::shared_ptr<engine::AsyncLoad> load);
};

}  // namespace game
