// ReturnMoveController.cpp -- the way home: arriving folds the drone; a patrol never ends.
#include "game/drones/ReturnMoveController.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/AI.h"
#include "game/drones/IMovementMotor.h"
#include "game/drones/PatrolRoute.h"

namespace game {

// Brings a drone back to its spawn position or keeps it walking a route. onEnable picks one step,
// and update runs that step each frame once the brain is active and ready. The navmesh and
// straight-line steps finish by deactivating the brain and disabling this behaviour, while the
// patrol step carries its point index and direction from frame to frame.
std::span<const std::string_view> enumNames(ReturnMoveController::Step) {
    static constexpr std::array<std::string_view, 4> names{"None", "NavMesh", "Simple", "Patrol"};
    return names;
}

void ReturnMoveController::reflect(engine::TypeBuilder<ReturnMoveController>& t) {
    t.field("patrolRoute", &ReturnMoveController::patrolRoute)
        .field("onUpdate", &ReturnMoveController::onUpdate)
        .field("nextPatrolPoint", &ReturnMoveController::nextPatrolPoint)
        .field("patrolDirection", &ReturnMoveController::patrolDirection);
}
FPS_REGISTER(ReturnMoveController)

void ReturnMoveController::onEnable() {
    AI* brain = ai();
    // An agent takes precedence over a route: a drone that has both goes to its spawn position.
    // The destination is set once here, and navMeshStep only watches for arrival.
    if (brain && brain->agent()) {
        brain->agent()->setDestination(brain->spawnPos());
        onUpdate = Step::NavMesh;
    } else {
        onUpdate = patrolRoute ? Step::Patrol : Step::Simple;
    }
}

void ReturnMoveController::update() {
    AI* brain = ai();
    if (!brain) return;
    // Wakes a folded drone before it travels. The steps that end must disable this behaviour as
    // they deactivate the brain, or this line would wake it again on the next frame.
    if (!brain->IsActive()) brain->Activate(true);
    if (!brain->IsReady()) return;
    switch (onUpdate) {
        case Step::NavMesh: navMeshStep(); break;
        case Step::Simple: simpleStep(); break;
        case Step::Patrol: patrolStep(); break;
        case Step::None: break;
    }
}

void ReturnMoveController::navMeshStep() {
    AI* brain = ai();
    engine::NavMeshAgent* agent = brain->agent();
    if (agent && agent->remainingDistance() < agent->stoppingDistance) {
        brain->Activate(false);
        setEnabled(false);
    }
}

void ReturnMoveController::simpleStep() {
    AI* brain = ai();
    IMovementMotor* m = motor();
    engine::GameObject* body = character();
    if (!m || !body) return;
    engine::Vec3 d = brain->spawnPos() - body->position();
    d.y = 0;
    // Full direction beyond 1 m, then shrinking with the distance: 3 m away gives length 1, 0.4 m
    // away gives 0.4. Height is ignored, so a drone above or below its spawn position can still
    // arrive.
    if (d.sqrLength() > 1) d = d.normalized();
    m->setMovementDirection(d);
    // Squared length, so arrival means within 0.1 m horizontally.
    if (d.sqrLength() < 0.01f) {
        m->setMovementTarget(engine::Vec3{});
        m->setMovementDirection(engine::Vec3{});
        brain->Activate(false);
        setEnabled(false);
    }
}

void ReturnMoveController::patrolStep() {
    PatrolRoute* route = patrolRoute.get();
    IMovementMotor* m = motor();
    engine::GameObject* body = character();
    if (!route || !m || !body || route->points.empty()) return;
    const int count = static_cast<int>(route->points.size());
    engine::Vec3 d = route->GetPoint(nextPatrolPoint) - body->position();
    d.y = 0;
    if (d.sqrLength() < patrolPointRadius * patrolPointRadius) {
        nextPatrolPoint += patrolDirection;
        // Stepping below the first point turns the walk forward again. A ping-pong route of four
        // points goes 0, 1, 2, 3, 2, 1, 0, 1; the index never rests on -1 or 4.
        if (nextPatrolPoint < 0) {
            nextPatrolPoint = 1;
            patrolDirection = 1;
        } else if (nextPatrolPoint >= count) {
            // Without ping-pong the index wraps from the last point to 0 and the direction is
            // kept.
            if (route->pingPong) {
                patrolDirection = -1;
                nextPatrolPoint = count - 2;
            } else {
                nextPatrolPoint = 0;
            }
        }
        // A one-point route has nowhere else to go.
        if (nextPatrolPoint < 0 || nextPatrolPoint >= count) nextPatrolPoint = 0;
    }
    // Still aims at the point just reached; a new index takes effect on the next frame.
    if (d.sqrLength() > 1) d = d.normalized();
    m->setMovementDirection(d);
    m->setFacingDirection(d);
}

}  // namespace game
