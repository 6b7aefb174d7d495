// AnimClipRef.h -- a component field naming an animation clip; scene files give the clip's name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/reflect/AssetRef.h"

namespace engine {

struct AnimClipLookup {
    static constexpr const char* kTypeName = "animClip";
    static constexpr const char* kWhat = "animation clip";
    static std::shared_ptr<const AnimationClip> find(World& world, std::string_view name, std::string* why);
};

using AnimClipRef = AssetRef<AnimationClip, AnimClipLookup>;

}  // namespace engine
