// ParticleSystem.cpp -- emission timeline, shapes and the integration of the particle pool.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
// Runs a particle pool whose live entries fill the first count_ slots of pool_. Each update picks
// a clock and calls simulate, which scales the time and has advance age and move the living before
// it emits new ones. play and stop set the state that steers this, while emit fills free slots and
// can also be called directly. The stop action is taken in simulate, once emission is over and the
// pool is empty. Code that touches pool_ or random_ relies on ensurePool having sized the one and
// seeded the other.
constexpr std::array<std::string_view, 4> kShapeNames{"Point", "Sphere", "Hemisphere", "Cone"};
constexpr std::array<std::string_view, 3> kStopNames{"None", "Disable", "Destroy"};
constexpr float kGravity = 9.81f;
// A cycle shorter than this would make a looping system spin without advancing.
constexpr float kMinDuration = 0.01f;
}  // namespace

// The unnamed argument only selects the overload. Names are stored in enumerator order, so a new
// shape needs its name at the same index.
std::span<const std::string_view> enumNames(ParticleShape) {
    return kShapeNames;
}
std::span<const std::string_view> enumNames(ParticleStopAction) {
    return kStopNames;
}

// The operations go through private wrappers: stopOp passes false, so "Stop" lets live particles
// finish, while "Clear" removes them at once and leaves emission running.
void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
    t.field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startLifetimeMax", &ParticleSystem::startLifetimeMax)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSpeedMax", &ParticleSystem::startSpeedMax)
        .field("startSize", &ParticleSystem::startSize)
        .field("startSizeMax", &ParticleSystem::startSizeMax)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("endSizeScale", &ParticleSystem::endSizeScale)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .field("unscaledTime", &ParticleSystem::unscaledTime)
        .field("seed", &ParticleSystem::seed)
        .field("stopAction", &ParticleSystem::stopAction)
        .readOnly("isAlive", &ParticleSystem::isAlive)
        .readOnly("isEmitting", &ParticleSystem::isEmitting)
        .readOnly("particleCount", &ParticleSystem::particleCount)
        .op("Play", &ParticleSystem::playOp)
        .op("Stop", &ParticleSystem::stopOp)
        .op("Clear", &ParticleSystem::clearOp)
        .op("Emit", &ParticleSystem::emitOp);
}
FPS_REGISTER(ParticleSystem)

void ParticleSystem::onEnable() {
    if (playOnAwake && !playing_) play();
}

void ParticleSystem::onDisable() {
    stop(true);
}

void ParticleSystem::ensurePool() {
    // Seeded on first use, after a scene file has set the fields.
    if (!seeded_) {
        random_.seed(seed != 0 ? static_cast<std::uint64_t>(seed) : world().random().nextU32());
        seeded_ = true;
    }
    // maxParticles may change while the system runs, so the size is compared on each call.
    // Lowering it from 1000 to 100 cuts off the live particles from slot 100 on, and a negative
    // value gives an empty pool.
    const std::size_t capacity = static_cast<std::size_t>(std::max(maxParticles, 0));
    if (pool_.size() != capacity) {
        pool_.resize(capacity);
        count_ = std::min(count_, capacity);
    }
}

void ParticleSystem::play() {
    ensurePool();
    playing_ = true;
    armed_ = true;
    if (emitting_) return;
    // A fixed seed replays the same particles on every play.
    if (seed != 0) {
        random_.seed(static_cast<std::uint64_t>(seed));
        seeded_ = true;
    }
    emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    playing_ = false;
    if (clearParticles) count_ = 0;
}

// With the default lifetimes, draw(5, -1) returns 5 and takes no number from the random sequence.
float ParticleSystem::draw(float lo, float hi) {
    return hi < lo ? lo : random_.range(lo, hi);
}

void ParticleSystem::emit(int n) {
    ensurePool();
    GameObject* o = gameObject();
    // A zero or negative n emits nothing, and a full pool drops the rest of the request.
    for (int i = 0; i < n && count_ < pool_.size(); ++i) {
        Vec3 dir;
        Vec3 pos;
        switch (shape) {
            case ParticleShape::Point:
                dir = random_.onUnitSphere();
                break;
            case ParticleShape::Sphere:
                dir = random_.onUnitSphere();
                pos = dir * (shapeRadius * random_.value());
                break;
            case ParticleShape::Hemisphere:
                dir = random_.onUnitSphere();
                // Folding z to its positive side turns the full sphere of directions into the
                // forward half.
                dir.z = std::fabs(dir.z);
                pos = dir * (shapeRadius * random_.value());
                break;
            case ParticleShape::Cone: {
                const Vec2 d = random_.insideUnitCircle();
                // The disc point sets both tilt and start offset. At 25 degrees the spread is
                // about 0.47, so a point on the rim leans the full 25 degrees and the centre flies
                // straight ahead. The clamp to 89 keeps the tangent finite.
                const float spread = std::tan(clamp(shapeAngle, 0.0f, 89.0f) * kDeg2Rad);
                dir = Vec3{d.x * spread, d.y * spread, 1}.normalized();
                pos = Vec3{d.x, d.y, 0} * shapeRadius;
                break;
            }
        }
        // The slot may still hold a dead particle, so each field has to be written below.
        Particle& p = pool_[count_++];
        // The floor keeps the age / lifetime division in advance away from zero.
        p.lifetime = std::max(draw(startLifetime, startLifetimeMax), 1e-3f);
        p.age = 0;
        p.startSize = draw(startSize, startSizeMax);
        p.size = p.startSize;
        p.color = startColor;
        const float speedValue = draw(startSpeed, startSpeedMax);
        if (worldSpace) {
            p.position = o->transformPoint(pos);
            p.velocity = o->transformDirection(dir) * speedValue;
        } else {
            p.position = pos;
            p.velocity = dir * speedValue;
        }
    }
}

void ParticleSystem::simulate(float frameDt) {
    const float dt = frameDt * simulationSpeed;
    // A zero step, as when game time stands still, moves nothing, but the check for a finished
    // system below still runs.
    if (dt > 0 && (emitting_ || count_ > 0)) advance(dt);
    if (!emitting_ && count_ == 0) {
        playing_ = false;
        if (armed_) {
            // Disarmed before acting, so the action is taken once per play() and not again on
            // later quiet frames.
            armed_ = false;
            if (stopAction == ParticleStopAction::Disable) gameObject()->setActive(false);
            if (stopAction == ParticleStopAction::Destroy) world().destroy(gameObject());
        }
    }
}

void ParticleSystem::advance(float dt) {
    ensurePool();

    // Ageing and motion of the living; the dead are swapped out so the live ones stay packed at the front.
    const Vec3 fall{0, -kGravity * gravity, 0};
    // Drag is applied as a linear factor per step: drag 2 over 0.1 s keeps 0.8 of the speed.
    // Without the floor at zero, a long step would reverse the motion.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (std::size_t i = 0; i < count_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle moves into this slot and has not been aged yet, so i stays
            // where it is and the slot is visited again. This changes the order of the pool.
            p = pool_[--count_];
            continue;
        }
        p.velocity = (p.velocity + fall * dt) * keep;
        p.position += p.velocity * dt;
        const float u = p.age / p.lifetime;
        p.size = p.startSize * lerpUnclamped(1.0f, endSizeScale, u);
        p.color = lerpUnclamped(startColor, endColor, u);
        ++i;
    }

    // Emission along the cycle timeline, one cycle boundary at a time so bursts fire once per cycle.
    float remaining = dt;
    const float cycle = std::max(duration, kMinDuration);
    while (emitting_ && remaining > 0) {
        // A step ends at the cycle boundary at the latest, so a long frame is split: with a 1 s
        // cycle at 0.9, a frame of 0.3 runs as 0.1 and then 0.2.
        const float step = std::min(remaining, cycle - cycleTime_);
        const float from = cycleTime_, to = cycleTime_ + step;
        if (from == 0 && burstCount > 0) emit(burstCount);
        // The window includes its start and excludes its end, so a burst that falls exactly
        // between two steps fires in the later one only.
        for (const ParticleBurst& b : bursts)
            if (from <= b.time && b.time < to) emit(b.count);
        emitCarry_ += emissionRate * step;
        // Whole particles are emitted and the fraction is carried over: at rate 10, a step of 0.25
        // s gives 2.5, so 2 appear now and 0.5 waits. Low rates would otherwise never emit at high
        // frame rates.
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        emit(n);
        cycleTime_ = to;
        remaining -= step;
        if (cycleTime_ >= cycle) {
            if (loop) {
                cycleTime_ = 0;
            } else {
                emitting_ = false;
            }
        }
    }
}

void ParticleSystem::update() {
    simulate(unscaledTime ? world().clock().realDeltaTime() : world().clock().deltaTime());
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    return worldSpace ? p.position : gameObject()->transformPoint(p.position);
}

}  // namespace engine
