// AssetRef.cpp -- asset names resolve in the running world.
#include "engine/reflect/AssetRef.h"

#include "engine/core/World.h"

namespace engine {

World* assetWorld() { return World::current(); }

}  // namespace engine
