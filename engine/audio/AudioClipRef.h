// AudioClipRef.h -- a component field naming a sound clip; scene files give the clip's name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/reflect/AssetRef.h"

namespace engine {

struct AudioClipLookup {
    static constexpr const char* kTypeName = "audioClip";
    static constexpr const char* kWhat = "sound";
    static std::shared_ptr<const AudioClip> find(World& world, std::string_view name, std::string* why);
};

using AudioClipRef = AssetRef<AudioClip, AudioClipLookup>;

}  // namespace engine
