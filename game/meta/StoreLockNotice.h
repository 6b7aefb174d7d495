// StoreLockNotice.h -- when another running copy of the game holds the save file, says so on the splash and
// waits for the player: quit, or play on without saving.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace game {

// Whether this session's answer is already given, so a second visit to the splash does not ask again. Runs
// with nobody at the screen (headless, scenarios) settle it up front and go on without saving.
class StoreLockChoice : public engine::System {
public:
    static constexpr int kOrder = 0;
    explicit StoreLockChoice(engine::World&) {}
    bool settled = false;
};

class StoreLockNotice : public engine::Component {
    FPS_COMPONENT(StoreLockNotice, engine::Component)
public:
    // The pop-up: shown only while the question is open.
    engine::Ref<engine::GameObject> panel;

    void start() override;
    void onDestroy() override;

    // The pop-up's buttons.
    void OnQuit();
    void OnPlayWithoutSaving();

    bool isAsking() const { return asking_; }

private:
    void release();
    bool asking_ = false;
    // The splash is held still (game time stopped) while the player decides, then given back its pace.
    float heldScale_ = 1;
};

}  // namespace game
