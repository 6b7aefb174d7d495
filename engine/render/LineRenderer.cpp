// LineRenderer.cpp -- point access and reflection of line renderers.
#include "engine/render/LineRenderer.h"

#include "engine/reflect/Reflect.h"

namespace engine {

// Describes a line's fields for reflection and gives index-checked access to its points, in stored
// or world coordinates.
void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
    t.field("points", &LineRenderer::points)
        .field("width", &LineRenderer::width)
        .field("endWidth", &LineRenderer::endWidth)
        .field("color", &LineRenderer::color)
        .field("useWorldSpace", &LineRenderer::useWorldSpace);
}
FPS_REGISTER(LineRenderer)

void LineRenderer::setPosition(int i, const Vec3& p) {
    // An index outside the list is ignored; the list never grows here.
    if (i >= 0 && i < positionCount()) points[static_cast<std::size_t>(i)] = p;
}

Vec3 LineRenderer::getPosition(int i) const {
    return i >= 0 && i < positionCount() ? points[static_cast<std::size_t>(i)] : Vec3::zero;
}

Vec3 LineRenderer::worldPoint(int i) const {
    const Vec3 p = getPosition(i);
    // Stored points are local unless useWorldSpace is set. Without an object to transform by, the
    // stored point is returned as it is.
    return useWorldSpace || !gameObject() ? p : gameObject()->transformPoint(p);
}

}  // namespace engine
