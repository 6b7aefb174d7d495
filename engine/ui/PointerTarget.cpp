// PointerTarget.cpp -- registers the touch-target base type.
#include "engine/ui/PointerTarget.h"

#include "engine/reflect/Reflect.h"

namespace engine {

void PointerTarget::reflect(TypeBuilder<PointerTarget>&) {}
FPS_REGISTER(PointerTarget)

}  // namespace engine
