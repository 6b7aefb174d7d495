// AnimControllerRef.h -- a component field naming an animator controller; scene files give its name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/reflect/AssetRef.h"

namespace engine {

struct AnimControllerLookup {
    static constexpr const char* kTypeName = "animController";
    static constexpr const char* kWhat = "animator controller";
    static std::shared_ptr<const AnimatorController> find(World& world, std::string_view name, std::string* why);
};

using AnimControllerRef = AssetRef<AnimatorController, AnimControllerLookup>;

}  // namespace engine
