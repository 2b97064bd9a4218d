#pragma once
// Two-dimensional gradient noise for flicker, sway and terrain heights.
//
// Noise is smooth, deterministic (the same on every machine) and lies in [0, 1] with 0.5 on every
// integer lattice point. Fractal sums octaves of differently seeded noise for terrain.

#include <cstdint>

namespace engine {

struct Perlin {
    // Seed 0; about [0, 1], 0.5 at integer (x, y).
    static float Noise(float x, float y);
    // The same noise over a different gradient field per seed.
    static float SeededNoise(float x, float y, uint32_t seed);
    // Sum of `octaves` layers: each layer's frequency is lacunarity times the last, its weight gain
    // times the last. Normalised back into [0, 1]; 0.5 for octaves <= 0. Layers are shifted off
    // the lattice so integer points do not all read 0.5.
    static float Fractal(float x, float y, int octaves = 4, float lacunarity = 2.0f, float gain = 0.5f,
                         uint32_t seed = 0);
};

}  // namespace engine
