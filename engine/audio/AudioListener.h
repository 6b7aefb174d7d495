// AudioListener.h -- the ears of the scene (usually on the camera), plus the global pause and volume of all
// sound.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
    FPS_COMPONENT(AudioListener, Component)
  public:
    // Pauses every source except those that ignore it (pause-menu sounds); process-wide, as in the engines
    // this API follows, so tests reset it.
    static inline bool pause = false;
    // Master volume applied to every voice.
    static inline float volume = 1;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
