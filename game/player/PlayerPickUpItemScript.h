// PlayerPickUpItemScript.h -- an objective item the player collects by holding a button until a ring fills.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Image;
}

namespace game {

class PlayerPickUpItemScript : public engine::Component {
    FPS_COMPONENT(PlayerPickUpItemScript, engine::Component)
  public:
    engine::Ref<engine::GameObject> objToPick;
    bool isComplete = false;
    // The collect button is held.
    bool isPress = false;
    // Pressed, and the release has not been handled yet.
    bool isTap = false;
    // The progress ring, filled 0..1.
    engine::Ref<engine::Image> filler;
    engine::Ref<engine::GameObject> btnPressButton;
    // The idle highlight, hidden while the player is in range.
    engine::Ref<engine::GameObject> effect;
    // Shown on the HUD once the item is carried.
    engine::Ref<engine::GameObject> bombIcon;
    std::string messageOnPickup;

    // Name of the device-table button an on-screen TouchButton on btnPressButton holds.
    static constexpr const char* kCollectButton = "Collect";

    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    // Press and release handlers of btnPressButton.
    void OnButtonDown();
    void OnButtonUp();
    // One filling sequence; every held frame starts another, so the ring speeds up the longer it is held.
    engine::Sequence ManagingProgressBar();

  private:
    void setFill(float amount);
    void showPrompt(bool on);
    void collect();
    float fill_ = 0;
    bool buttonWasDown_ = false;
};

}  // namespace game
