// AudioListener.h -- the ears of the scene (usually on the camera); the world's pause and master volume of all
// sound are the audio system's.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
    FPS_COMPONENT(AudioListener, Component)
  public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
