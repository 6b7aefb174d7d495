// AudioClipRef.cpp -- sound clips by name come from the world's audio library.
#include "engine/audio/AudioClipRef.h"

#include "engine/audio/AudioLibrary.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClipLookup::find(World& world, std::string_view name, std::string* why) {
    return AudioLibrary::of(world).clip(name, why);
}

}  // namespace engine
