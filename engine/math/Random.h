// Random.h -- the engine's one seedable random source.
#pragma once

#include <cstdint>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

// PCG32 (O'Neill's pcg32, XSH-RR output on a 64-bit LCG) with every mapping to ints, floats and shapes done
// here in plain integer and IEEE arithmetic: no std:: distributions and no trigonometry, so a seed replays
// the same sequence on every compiler, standard library and machine.
class Random {
  public:
    // The whole generator; copy it out to save a run and set it back to replay from that point.
    struct State {
        std::uint64_t state = 0;
        std::uint64_t inc = 1;  // stream selector; always odd
        friend bool operator==(const State&, const State&) = default;
    };

    explicit Random(std::uint64_t seed = 1) { this->seed(seed); }
    // Independent sequences for the same seed, one per stream id (e.g. one for loot, one for AI).
    Random(std::uint64_t seed, std::uint64_t stream) { this->seed(seed, stream); }

    void seed(std::uint64_t seed) { this->seed(seed, kDefaultStream); }
    void seed(std::uint64_t seed, std::uint64_t stream);

    State state() const { return state_; }
    // The increment is forced odd, which the generator needs for its full period.
    void setState(State s) { state_ = State{s.state, s.inc | 1u}; }

    std::uint32_t nextU32();

    // Uniform over min .. max-1 inclusive, without modulo bias; returns min when max <= min.
    int range(int min, int max);
    // Uniform over the closed interval between the bounds: both ends reachable, the order of the bounds does
    // not matter. The interval is split into 2^24 equal steps.
    float range(float min, float max);
    // Uniform over [0, 1], both ends included, in steps of 2^-24.
    float value();

    // Uniform inside the unit disc / ball (boundary included), and on the unit sphere.
    Vec2 insideUnitCircle();
    Vec3 insideUnitSphere();
    Vec3 onUnitSphere();
    // Uniformly distributed rotation.
    Quat rotation();

  private:
    static constexpr std::uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

    // Uniform over 0 .. bound-1 (bound > 0), rejecting the few low outputs that would bias the modulo.
    std::uint32_t below(std::uint32_t bound);
    // Uniform integer in [-2^23, 2^23]: one axis of the grid the shape samplers draw from.
    std::int32_t gridCoordinate();

    State state_;
};

}  // namespace engine
