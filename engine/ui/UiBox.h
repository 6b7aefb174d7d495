// UiBox.h -- an axis-aligned rectangle of the UI, in canvas units or screen pixels (origin bottom-left, y
// up).
#pragma once

#include "engine/math/Vec.h"

namespace engine {

struct UiBox {
    Vec2 min;
    Vec2 max;

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so two touching elements both report a point on their shared edge and the
    // sort order decides, as it does for overlaps.
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // The point at normalized (0..1) coordinates inside the box.
    Vec2 at(Vec2 normalized) const { return min + scale(size(), normalized); }
};

}  // namespace engine
