// remoter.h -- the remote bomb weapon: places a bomb on a surface, sets it off by remote, and in objective levels
// its first reload after a placement hands back the previous weapon and ends the mission.
#pragma once

#include <string>

#include "game/core/ScreenIds.h"
#include "game/player/genericShooter.h"

namespace game {

class PlayerControllerWrapperScript;

class remoter : public genericShooter {
    FPS_COMPONENT(remoter, genericShooter)
public:
    static constexpr float kPitchBase = 0.9f;
    static constexpr float kPitchSpread = 0.1f;
    // How far ahead of the weapon a bomb can stick to a surface.
    static constexpr float kPlaceReach = 2;
    // From the bomb leaving the hand to the detonator being live.
    static constexpr float kArmDelay = 0.5f;
    // The delay of the mission-complete screen as asked of the HUD manager.
    static constexpr float kMissionCompleteDelay = 8;

    float smoothdamping = 2;
    engine::AudioClipRef placeSound;
    std::string placeAnim;

    // Layers a bomb sticks to.
    int mask = -1;
    engine::Ref<engine::GameObject> handbomb;
    engine::Ref<engine::GameObject> bombprefab;
    engine::Ref<engine::GameObject> bombposition;
    engine::Ref<engine::GameObject> bombInstance;
    bool bombready = false;

    // Empty: a plain remote bomb. Otherwise the bomb is the level's objective and this is its pop-up.
    std::string messageOnRemoteThrow;
    engine::Ref<PlayerControllerWrapperScript> PCWS;
    bool isOnce = false;

    remoter();

    void onEnable() override;
    void update() override;
    void onstart() override;

    void placebomb();
    void fire() override;
    void reload() override;

    // A placement between the click and the bomb being armed; a second one waits for it.
    bool placing() const { return placing_; }

protected:
    float reloadLength() override;
    void refill() override;

private:
    engine::Sequence placeSequence(float t);
    engine::Sequence detonateSequence();
    void endObjective();
    void playPitched(const engine::AudioClipRef& clip);
    bool placing_ = false;
    bool detonating_ = false;
};

}  // namespace game
