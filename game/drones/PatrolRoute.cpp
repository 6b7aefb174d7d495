// PatrolRoute.cpp -- the route's points in world space.
#include "game/drones/PatrolRoute.h"

#include "engine/reflect/Reflect.h"

namespace game {

// Turns a route's locally stored points into world positions, following the route object as it
// moves.
void PatrolRoute::reflect(engine::TypeBuilder<PatrolRoute>& t) {
    t.field("pingPong", &PatrolRoute::pingPong).field("points", &PatrolRoute::points).op("GetPoint", &PatrolRoute::GetPoint);
}
FPS_REGISTER(PatrolRoute)

engine::Vec3 PatrolRoute::GetPoint(int index) const {
    // With 3 points, indices -1 and 3 both give the route object's own position.
    if (index < 0 || index >= static_cast<int>(points.size())) return gameObject()->position();
    return gameObject()->transformPoint(points[static_cast<std::size_t>(index)]);
}

}  // namespace game
