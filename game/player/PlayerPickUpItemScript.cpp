// PlayerPickUpItemScript.cpp -- the fill lives here and is mirrored to the ring, so a missing ring cannot
// stall it.
#include "game/player/PlayerPickUpItemScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "game/core/LevelPlacemenetManager.h"
#include "game/hud/UIManagerScript.h"
#include "platform/input/InputLayer.h"
#include "platform/input/TouchButton.h"

namespace game {

namespace {
// Lets the player collect an item by holding an on-screen button until a ring is full. Entering
// the trigger shows the prompt; update() turns the button's state into press and release, and
// starts a filling sequence on each frame of a hold. Those sequences share fill_, isPress and
// isComplete, and the one that brings the fill to 1 calls collect().
constexpr float kTick = 0.15f;
constexpr float kStep = 0.001f;
// The carried item unlocks the kill-based goal of this level.
constexpr int kItemLevelID = 6;
}  // namespace

void PlayerPickUpItemScript::reflect(engine::TypeBuilder<PlayerPickUpItemScript>& t) {
    t.field("objToPick", &PlayerPickUpItemScript::objToPick)
        .field("isComplete", &PlayerPickUpItemScript::isComplete)
        .field("isPress", &PlayerPickUpItemScript::isPress)
        .field("isTap", &PlayerPickUpItemScript::isTap)
        .field("filler", &PlayerPickUpItemScript::filler)
        .field("btnPressButton", &PlayerPickUpItemScript::btnPressButton)
        .field("effect", &PlayerPickUpItemScript::effect)
        .field("bombIcon", &PlayerPickUpItemScript::bombIcon)
        .field("messageOnPickup", &PlayerPickUpItemScript::messageOnPickup)
        .op("OnButtonDown", &PlayerPickUpItemScript::OnButtonDown)
        .op("OnButtonUp", &PlayerPickUpItemScript::OnButtonUp);
}
FPS_REGISTER(PlayerPickUpItemScript)

void PlayerPickUpItemScript::awake() {
    // Defined only when absent, so a button already in the table is left as it is.
    platform::InputTable& device = platform::InputLayer::of(world()).device();
    if (!device.hasButton(kCollectButton)) device.defineButton(kCollectButton);
}

void PlayerPickUpItemScript::setFill(float amount) {
    fill_ = std::clamp(amount, 0.0f, 1.0f);
    if (filler) filler->setFillAmount(fill_);
}

void PlayerPickUpItemScript::showPrompt(bool on) {
    if (btnPressButton) btnPressButton->setActive(on);
    if (filler) filler->gameObject()->setActive(on);
}

void PlayerPickUpItemScript::onTriggerEnter(engine::Collider& other) {
    if (isComplete || !other.gameObject()->compareTag("Player")) return;
    showPrompt(true);
    if (effect) effect->setActive(false);
}

void PlayerPickUpItemScript::onTriggerExit(engine::Collider& other) {
    if (isComplete || !other.gameObject()->compareTag("Player")) return;
    // A hold cannot outlast its hidden button, or the ring would go on filling out of reach.
    if (isPress) OnButtonUp();
    setFill(0);
    showPrompt(false);
    if (effect) effect->setActive(true);
}

void PlayerPickUpItemScript::OnButtonDown() {
    engine::log().info("On Mouse Down");
    isPress = true;
    isTap = true;
}

void PlayerPickUpItemScript::OnButtonUp() {
    engine::log().info("On Mouse Up");
    isPress = false;
}

void PlayerPickUpItemScript::update() {
    // The on-screen button holds a device button; its edges are this item's press and release.
    if (btnPressButton) {
        if (auto* touch = btnPressButton->getComponent<platform::TouchButton>()) {
            const bool down = touch->isPressed();
            if (down && !buttonWasDown_) OnButtonDown();
            // The isPress test avoids a second release when onTriggerExit has already ended the
            // hold.
            if (!down && buttonWasDown_ && isPress) OnButtonUp();
            buttonWasDown_ = down;
        }
    }
    // isTap outlives the release by one pass through here, so that the fill is cleared once and
    // not on every idle frame.
    if (!isTap) return;
    if (isPress) {
        engine::log().info("Is Press!");
        // Sequences add up during a hold, so the ring speeds up. One alone would need 1000 steps
        // of 0.15 s, or 150 s; at 60 frames a second, some 60 are running after one second and the
        // ring fills in a little over two. The frame rate therefore affects the time.
        startSequence(ManagingProgressBar());
    } else {
        isTap = false;
        setFill(0);
    }
}

engine::Sequence PlayerPickUpItemScript::ManagingProgressBar() {
    // Waiting first means that a sequence whose press is over by then adds nothing.
    co_await engine::wait(kTick);
    while (isPress && !isComplete) {
        setFill(fill_ + kStep);
        // The exact comparison works because setFill clamps: a sum such as 1.0004 is stored as
        // exactly 1.
        if (fill_ == 1.0f) {
            collect();
            co_return;
        }
        co_await engine::wait(kTick);
    }
}

void PlayerPickUpItemScript::collect() {
    if (objToPick) {
        objToPick->setActive(true);
        objToPick->setActive(false);
    }
    if (LevelPlacemenetManager* placement = LevelPlacemenetManager::Instance.get())
        placement->SetKIllBAseInLevel(kItemLevelID);
    else
        engine::log().error("PlayerPickUpItemScript: no LevelPlacemenetManager");
    // Ends the loops of the other filling sequences, so none collects again, and makes the trigger
    // callbacks ignore the player.
    isComplete = true;
    showPrompt(false);
    if (bombIcon) bombIcon->setActive(true);
    if (UIManagerScript* hud = UIManagerScript::Insatnce.get()) hud->TriggerPopUpMessage(messageOnPickup);
    // Last: switching this object off ends every filling sequence, the running one included.
    gameObject()->setActive(false);
}

}  // namespace game
