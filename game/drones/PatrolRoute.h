// PatrolRoute.h -- points a returning drone drives through, in the route object's own space.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace game {

class PatrolRoute : public engine::Component {
    FPS_COMPONENT(PatrolRoute, engine::Component)
  public:
    // Walk the route back and forth instead of looping.
    bool pingPong = false;
    std::vector<engine::Vec3> points;

    // Point `index` in world space.
    engine::Vec3 GetPoint(int index) const;
};

}  // namespace game
