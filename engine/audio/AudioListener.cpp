// AudioListener.cpp -- registration of listeners with the audio system.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void AudioListener::reflect(TypeBuilder<AudioListener>&) {}
FPS_REGISTER(AudioListener)

void AudioListener::onEnable() {
    world().system<AudioSystem>().addListener(*this);
}

void AudioListener::onDisable() {
    if (auto* s = world().findSystem<AudioSystem>()) s->removeListener(*this);
}

}  // namespace engine
