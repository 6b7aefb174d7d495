// ParticleSystem.h -- sparks, smoke and debris: a deterministic particle simulation in game time over a fixed
// pool, which the front end draws as camera-facing billboards.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vec.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// Where particles start and which way they fly: Point and Sphere in every direction, Hemisphere and Cone
// toward the object's forward.
enum class ParticleShape { Point, Sphere, Hemisphere, Cone };
std::span<const std::string_view> enumNames(ParticleShape);

// What happens to the object once a system that stopped has no particles left.
enum class ParticleStopAction { None, Disable, Destroy };
std::span<const std::string_view> enumNames(ParticleStopAction);

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
    static void reflect(RecordBuilder<ParticleBurst>& r) {
        r.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
    }
};

struct Particle {
    Vec3 position;  // world space, or the object's local space when worldSpace is off
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float size = 1;
    Color color;
};

class ParticleSystem : public Component {
    FPS_COMPONENT(ParticleSystem, Component)
  public:
    // Length of one emission cycle in seconds; a looping system repeats it.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    // Ranges: a value is drawn between the field and its ...Max (a Max below the field means a fixed value).
    float startLifetime = 5;
    float startLifetimeMax = -1;
    float startSpeed = 5;
    float startSpeedMax = -1;
    float startSize = 1;
    float startSizeMax = -1;
    Color startColor = Color::white;
    // Colour and size at the end of each particle's life (alpha 0 fades out).
    Color endColor = Color::white;
    float endSizeScale = 1;
    // Multiplier of standard gravity (9.81 m/s^2 down).
    float gravity = 0;
    // Fraction of speed lost per second.
    float drag = 0;
    // Particles per second while emitting.
    float emissionRate = 10;
    // Particles emitted at the start of each cycle, besides the listed bursts.
    int burstCount = 0;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;  // cone half-angle, degrees
    float shapeRadius = 0;  // emission radius, metres
    // Capacity of the pool; particles beyond it are not emitted.
    int maxParticles = 1000;
    bool worldSpace = true;
    float simulationSpeed = 1;
    // Run on real time (effects on menus shown while the game is paused).
    bool unscaledTime = false;
    // 0: draw a seed from the world's random source on first use; otherwise every play() starts from this
    // seed.
    int seed = 0;
    ParticleStopAction stopAction = ParticleStopAction::None;

    // Starts emitting from the start of a cycle (does nothing while already emitting).
    void play();
    // Stops emitting; live particles finish their lives unless `clearParticles`.
    void stop(bool clearParticles = false);
    void clear() { count_ = 0; }
    // Emits `n` particles at once, emitting or not.
    void emit(int n);
    // Advances the simulation; called every frame with the game's frame time.
    void simulate(float dt);

    bool isEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool isAlive() const { return emitting_ || count_ > 0; }
    // Played and not stopped: stays true after a cycle that does not loop until the last particle dies.
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(count_); }
    // The live particles, valid until the next simulation step.
    std::span<const Particle> particles() const { return {pool_.data(), count_}; }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }
    Vec3 worldPosition(const Particle& p) const;

    void onEnable() override;
    // Switching the object off stops and clears the system, so pooled effects start clean when reused.
    void onDisable() override;
    void update() override;

  private:
    void playOp() { play(); }
    void stopOp() { stop(false); }
    void clearOp() { clear(); }
    void emitOp(int n) { emit(n); }
    void ensurePool();
    void advance(float dt);
    float draw(float lo, float hi);

    std::vector<Particle> pool_;
    std::size_t count_ = 0;
    Random random_;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    bool emitting_ = false;
    bool playing_ = false;
    bool seeded_ = false;
    // Set by play(): the stop action runs once the system has gone quiet afterwards.
    bool armed_ = false;
};

}  // namespace engine
