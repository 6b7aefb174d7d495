// AmbianceSoundPlayer.h -- a level's ambient emitter: three clips, each on its own repeating timer.
#pragma once

#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"

namespace game {

class AmbianceSoundPlayer : public engine::Component {
    FPS_COMPONENT(AmbianceSoundPlayer, engine::Component)
public:
    std::vector<float> time;
    std::vector<float> repeatTime;
    std::vector<engine::AudioClipRef> ambianceSound1Solo;

    void start() override;
    void GenerateAmbianceSound1();
    void GenerateAmbianceSound2();
    void GenerateAmbianceSound03();

private:
    void playEntry(std::size_t index);
};

// Marks the menu's cut-scene sound object; it has no behaviour of its own.
class MMCutSceneSFX : public engine::Component {
    FPS_COMPONENT(MMCutSceneSFX, engine::Component)
};

// Authored cut-scene timings kept with the scene; nothing reads them.
class CutSceneStats : public engine::Component {
    FPS_COMPONENT(CutSceneStats, engine::Component)
public:
    float weaponEquipDelay = 0;
    std::vector<float> viewSwitchingDelay;
    std::vector<float> transitionSpeed;
    std::vector<float> rotSpeed;
};

}  // namespace game
