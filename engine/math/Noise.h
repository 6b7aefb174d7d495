// Noise.h -- smooth deterministic noise for procedural content (terrain, flicker, camera shake).
#pragma once

namespace engine {

// Classic 2-D gradient (Perlin) noise scaled to 0..1: exactly 0.5 at every integer lattice point, smooth
// (continuous first derivative) everywhere, repeating every 256 units, and identical on every machine because
// the permutation table is fixed at compile time.
float perlinNoise(float x, float y);

}  // namespace engine
