// AnimControllerRef.cpp -- animator controllers by name come from the world's animation library.
#include "engine/anim/AnimControllerRef.h"

#include "engine/anim/AnimationLibrary.h"

namespace engine {

std::shared_ptr<const AnimatorController> AnimControllerLookup::find(World& world, std::string_view name,
                                                                     std::string* why) {
    return AnimationLibrary::of(world).controller(name, why);
}

}  // namespace engine
