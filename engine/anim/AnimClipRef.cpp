// AnimClipRef.cpp -- animation clips by name come from the world's animation library.
#include "engine/anim/AnimClipRef.h"

#include "engine/anim/AnimationLibrary.h"

namespace engine {

std::shared_ptr<const AnimationClip> AnimClipLookup::find(World& world, std::string_view name, std::string* why) {
    return AnimationLibrary::of(world).clip(name, why);
}

}  // namespace engine
