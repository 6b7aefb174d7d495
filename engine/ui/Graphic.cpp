// Graphic.cpp -- reflection of the shared graphic fields.
#include "engine/ui/Graphic.h"

#include "engine/reflect/Reflect.h"

namespace engine {

void Graphic::reflect(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}
FPS_REGISTER(Graphic)

}  // namespace engine
