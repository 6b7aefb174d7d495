// LineRenderer.h -- a strip of connected points drawn as a flat band (tracers, laser sights, wires).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {

class LineRenderer : public Component {
    FPS_COMPONENT(LineRenderer, Component)
  public:
    std::vector<Vec3> points;
    float width = 0.1f;
    // Width at the last point; negative keeps `width` along the whole line.
    float endWidth = -1;
    Color color = Color::white;
    // False: points are in the object's local space and move with it.
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(points.size()); }
    void setPositionCount(int n) { points.resize(n < 0 ? 0 : static_cast<std::size_t>(n)); }
    // Out-of-range indices are ignored / read as zero rather than growing the line by accident.
    void setPosition(int i, const Vec3& p);
    Vec3 getPosition(int i) const;
    // The point in world space, whichever space the line is kept in.
    Vec3 worldPoint(int i) const;
    float widthAt(float t) const { return endWidth < 0 ? width : width + (endWidth - width) * t; }
};

}  // namespace engine
