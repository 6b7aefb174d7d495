// InGameINventoryHandler.h -- the in-level pop-up panel: locks the other HUD buttons while it is open.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class InGameINventoryHandler : public engine::Component {
    FPS_COMPONENT(InGameINventoryHandler, engine::Component)
public:
    // Where the panel goes back to whenever it is switched off (its layout position when it has one).
    engine::Ref<engine::GameObject> resetPos;
    // Skip locking the buttons the next time the panel opens.
    bool isOnce = false;
    // The HUD buttons the open panel locks.
    std::vector<engine::Ref<engine::Button>> btns;

    void onDisable() override;

    void EnableScreen();
    void DisableScreen();
    void SetIsOnce(bool toSet);
    void SetButtonStats(bool toSet);
};

}  // namespace game
