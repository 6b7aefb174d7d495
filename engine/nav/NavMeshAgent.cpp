// NavMeshAgent.cpp -- path following: speed ramps, braking to the stop point, turning toward the motion.
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
// Closer than this to the stop point counts as arrived; keeps float dust from leaving agents creeping.
constexpr float kArrived = 1e-3f;
// How far from the mesh an object may stand and still be put on it.
constexpr float kMinPlaceDistance = 2.0f;
// Moves smaller than this between frames are our own writes read back, not someone else's teleport.
constexpr float kMovedSqr = 1e-8f;

// Distance over the ground plan, ignoring height: (0, 0, 0) to (3, 5, 4) gives 5. Speeds, path
// lengths and stopping distances here use this measure, so a slope does not shorten the ground
// covered per second.
float flatDistance(const Vec3& a, const Vec3& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

// The settings are registered as plain fields, while state the agent works out itself, such as
// remainingDistance and velocity, is read-only; commands go through the ops.
void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("isStopped", &NavMeshAgent::isStopped)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .readOnly("destination", &NavMeshAgent::destination)
        .readOnly("remainingDistance", &NavMeshAgent::remainingDistance)
        .readOnly("hasPath", &NavMeshAgent::hasPath)
        .readOnly("pathPending", &NavMeshAgent::pathPending)
        .readOnly("pathStatus", &NavMeshAgent::pathStatus)
        .readOnly("velocity", &NavMeshAgent::velocity)
        .readOnly("isOnNavMesh", &NavMeshAgent::isOnNavMesh)
        .op("SetDestination", &NavMeshAgent::setDestination)
        .op("ResetPath", &NavMeshAgent::resetPath)
        .op("Warp", &NavMeshAgent::warp);
}
FPS_REGISTER(NavMeshAgent)

// ---- lifecycle
// -------------------------------------------------------------------------------------------------

void NavMeshAgent::onEnable() {
    system_ = &world().system<NavigationSystem>();
    system_->addAgent(*this);
    // State from an earlier enable is dropped, so an agent switched back on stands still until it
    // gets a new destination.
    onMesh_ = false;
    hasPath_ = false;
    wantsPath_ = false;
    currentSpeed_ = 0;
    velocity_ = Vec3::zero;
    corners_.reserve(16);
    // Without a mesh the agent stays unplaced; navMeshChanged(), setDestination() or warp() can
    // place it later.
    if (system_->navMesh()) placeOnMesh(objectFeet());
}

void NavMeshAgent::onDisable() {
    if (system_) system_->removeAgent(*this);
    // With system_ null, setDestination() and warp() return false and step() does nothing.
    system_ = nullptr;
    currentSpeed_ = 0;
    velocity_ = Vec3::zero;
}

// ---- commands
// --------------------------------------------------------------------------------------------------

bool NavMeshAgent::setDestination(const Vec3& target) {
    if (!system_ || !system_->navMesh()) return false;
    // An agent off the mesh tries again from where its object stands now. One already on it first
    // picks up an outside move, so the path starts from the right place.
    if (!onMesh_)
        placeOnMesh(objectFeet());
    else
        syncFromTransform();
    if (!onMesh_) {
        // Warns once per stretch off the mesh; placeOnMesh() rearms the warning when it succeeds.
        if (!warnedOffMesh_) {
            log().warning("NavMeshAgent on '" + gameObject()->path() + "' is not on a navigation mesh");
            warnedOffMesh_ = true;
        }
        return false;
    }
    // Asking for the same target again keeps the current path, so a caller may repeat the request
    // each frame without a new search. After a failed plan hasPath_ is false, so the same target
    // is tried again.
    if (hasPath_ && wantsPath_ && target == destination_) return true;
    destination_ = target;
    wantsPath_ = true;
    return plan();
}

// Drops the path and the wish for one, but keeps at_ and onMesh_, so the agent stays placed and
// can take a new destination.
void NavMeshAgent::resetPath() {
    hasPath_ = false;
    wantsPath_ = false;
    corners_.clear();
    next_ = 0;
    remaining_ = 0;
    currentSpeed_ = 0;
    velocity_ = Vec3::zero;
}

bool NavMeshAgent::warp(const Vec3& target) {
    if (!system_) return false;
    const NavMesh* mesh = system_->navMesh();
    const std::optional<NavMeshLocation> at =
        mesh ? mesh->locate(target, std::max(height, kMinPlaceDistance)) : std::nullopt;
    // The landing point is looked up before anything is reset, so a failed warp leaves the current
    // path running.
    if (!at) return false;
    resetPath();
    at_ = *at;
    onMesh_ = true;
    if (updatePosition) {
        gameObject()->setPosition(at_.position + Vec3{0, baseOffset, 0});
        // Reads the position back instead of keeping the value passed in, so syncFromTransform()
        // compares like with like and does not take rounding for an outside move.
        lastWritten_ = gameObject()->position();
    }
    return true;
}

Vec3 NavMeshAgent::steeringTarget() const {
    // With no path or no corners left this is the agent's own position, so steering by it asks for
    // no movement.
    return hasPath_ && next_ < corners_.size() ? corners_[next_] : at_.position;
}

// ---- planning
// --------------------------------------------------------------------------------------------------

Vec3 NavMeshAgent::objectFeet() const {
    return gameObject()->position() - Vec3{0, baseOffset, 0};
}

bool NavMeshAgent::placeOnMesh(const Vec3& worldPosition) {
    // Recorded even if the lookup fails, so syncFromTransform() does not search again until the
    // object moves. The object itself is not moved here; a later step() that walks writes its
    // position.
    lastWritten_ = gameObject()->position();
    const NavMesh* mesh = system_ ? system_->navMesh() : nullptr;
    const std::optional<NavMeshLocation> at =
        mesh ? mesh->locate(worldPosition, std::max(height, kMinPlaceDistance)) : std::nullopt;
    onMesh_ = at.has_value();
    if (onMesh_) {
        at_ = *at;
        warnedOffMesh_ = false;
    }
    return onMesh_;
}

// Callers make sure system_ is set and the agent is on the mesh. A Partial path counts as success
// and is followed to its end. On Invalid, wantsPath_ stays set, so a changed mesh or an outside
// move tries the destination again.
bool NavMeshAgent::plan() {
    status_ = system_->findPath(at_.position, destination_, corners_);
    if (status_ == NavPathStatus::Invalid) {
        hasPath_ = false;
        corners_.clear();
        next_ = 0;
        remaining_ = 0;
        currentSpeed_ = 0;
        velocity_ = Vec3::zero;
        return false;
    }
    hasPath_ = true;
    // The first corner is the start itself.
    next_ = std::min<std::size_t>(1, corners_.size());
    remaining_ = lengthAhead();
    return true;
}

void NavMeshAgent::navMeshChanged() {
    // wantsPath_ survives the loss of the mesh, so the agent plans again to its old destination
    // once a new one arrives.
    if (!system_ || !system_->navMesh()) {
        onMesh_ = false;
        hasPath_ = false;
        corners_.clear();
        return;
    }
    // When the agent does not drive the object, the object may stand elsewhere, so the agent's own
    // position is looked up in the new mesh.
    placeOnMesh(updatePosition ? objectFeet() : at_.position);
    if (wantsPath_ && onMesh_)
        plan();
    else
        hasPath_ = false;
}

void NavMeshAgent::syncFromTransform() {
    if (!updatePosition) return;
    // The threshold is a squared distance: a move of 0.001 squares to 1e-6, above 1e-8, and counts
    // as an outside move.
    if ((gameObject()->position() - lastWritten_).sqrLength() <= kMovedSqr) return;
    placeOnMesh(objectFeet());
    if (!onMesh_) {
        hasPath_ = false;
        return;
    }
    if (wantsPath_) plan();
}

// Sums the leg to the next corner and the legs after it. With the next corner 3 away and the last
// one 4 beyond that, the result is 7.
float NavMeshAgent::lengthAhead() const {
    if (next_ >= corners_.size()) return 0;
    float d = flatDistance(at_.position, corners_[next_]);
    for (std::size_t i = next_ + 1; i < corners_.size(); ++i) d += flatDistance(corners_[i - 1], corners_[i]);
    return d;
}

// ---- movement
// --------------------------------------------------------------------------------------------------

void NavMeshAgent::step(float dt) {
    const NavMesh* mesh = system_ ? system_->navMesh() : nullptr;
    if (!mesh) return;
    // Comes before remaining_ is read, since an outside move replans and changes the length ahead.
    syncFromTransform();
    const float stopAt = std::max(stoppingDistance, 0.0f);
    const float toStop = remaining_ - stopAt;
    // Arriving keeps hasPath_ set; the agent just rests. If stoppingDistance is lowered later,
    // toStop grows again and it walks on.
    if (!onMesh_ || !hasPath_ || toStop <= kArrived) {
        currentSpeed_ = 0;
        velocity_ = Vec3::zero;
        return;
    }
    // isStopped keeps the path and only sets the wanted speed to 0, so with a positive
    // acceleration the agent slows down over several frames.
    const float wanted = isStopped ? 0.0f : std::max(speed, 0.0f);
    if (acceleration > 0) {
        currentSpeed_ = moveTowards(currentSpeed_, wanted, acceleration * dt);
        if (autoBraking) {
            // The fastest speed from which frames of braking at `acceleration` still come to rest at the stop
            // point: the per-frame form of v = sqrt(2 a d), so the agent rides the curve down instead of
            // arriving early and halting dead.
            const float a = acceleration * dt;
            // Solves v * (v + a) = 2 * acceleration * toStop. With acceleration 10, dt 0.1 and
            // toStop 0.6, a is 1 and the limit is 0.5 * (-1 + sqrt(49)) = 3; frames at 3, 2 and 1
            // then cover 0.3 + 0.2 + 0.1 = 0.6.
            currentSpeed_ =
                std::min(currentSpeed_, 0.5f * (-a + std::sqrt(a * a + 8.0f * acceleration * toStop)));
        }
    } else {
        // Zero or negative acceleration means instant speed changes, without a ramp or braking
        // curve.
        currentSpeed_ = wanted;
    }

    // Walk the corner list over the ground plan, then let the mesh settle the point and its height.
    float travel = std::min(currentSpeed_ * dt, toStop);
    const Vec3 before = at_.position;
    Vec3 walked = before;
    Vec3 direction = Vec3::zero;
    // One step may pass several corners: with 1.5 to travel and the next corner 1 away, the agent
    // reaches it and spends the other 0.5 on the next leg.
    while (travel > 0 && next_ < corners_.size()) {
        const Vec3 seg = corners_[next_] - walked;
        const float len = flatDistance(walked, corners_[next_]);
        // A leg of almost no length has no usable heading, so the previous direction is kept and
        // the division by len avoided.
        if (len > 1e-6f) direction = Vec3{seg.x, 0, seg.z} / len;
        if (len <= travel) {
            walked = corners_[next_++];
            travel -= len;
        } else {
            // travel is a ground distance but seg has height too, so y moves along the leg in the
            // same proportion.
            walked += seg * (travel / len);
            travel = 0;
        }
    }
    // The mesh has the last word: the move may slide along or stop at an edge, so the length ahead
    // is measured from at_ and not from the point walked to.
    at_ = mesh->moveAlong(at_, walked);
    remaining_ = lengthAhead();
    if (remaining_ - stopAt <= kArrived) {
        currentSpeed_ = 0;
        velocity_ = Vec3::zero;
    } else {
        // The horizontal part is the intended speed along the last leg, while the vertical part
        // comes from the height actually gained or lost on the surface.
        velocity_ = direction * currentSpeed_ + Vec3{0, (at_.position.y - before.y) / dt, 0};
    }
    // Runs on the arriving step as well; the early return above would otherwise leave the object
    // short of the stop point.
    writeTransform(direction, dt);
}

void NavMeshAgent::writeTransform(const Vec3& direction, float dt) {
    GameObject* owner = gameObject();
    if (updatePosition) {
        owner->setPosition(at_.position + Vec3{0, baseOffset, 0});
        lastWritten_ = owner->position();
    }
    // A zero direction gives no heading to look along. Since direction has no y part, slopes do
    // not tilt the object, and angularSpeed * dt limits the turn: 120 at a dt of 0.1 allows 12.
    if (updateRotation && angularSpeed > 0 && direction.sqrLength() > 1e-8f)
        owner->setRotation(
            rotateTowards(owner->rotation(), Quat::lookRotation(direction), angularSpeed * dt));
}

}  // namespace engine
