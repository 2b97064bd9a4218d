#pragma once
// Seedable random numbers that give the same sequence for a seed on every machine and library
// version (xoshiro128** seeded through splitmix64; no std distributions), so a headless run with
// --seed replays exactly.
//
// An instance is an independent stream; the static facade draws from one process-wide stream that
// the game seeds once at start. Main thread only.

#include <cstdint>

#include "platform/math/MathTypes.h"

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed);
    uint32_t NextUInt32();
    // Uniform in [min, maxExclusive); min when maxExclusive <= min.
    int NextRange(int min, int maxExclusive);
    // Uniform in [min, maxInclusive].
    float NextRange(float min, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    float NextValue();
    Vec2 NextInsideUnitCircle();  // uniform over the disc, length <= 1
    Vec3 NextInsideUnitSphere();  // uniform over the ball, length <= 1
    Vec3 NextOnUnitSphere();      // uniform direction, length 1

    // ---- The process-wide stream ----
    static void InitState(uint64_t seed);
    static int Range(int min, int maxExclusive);
    static float Range(float min, float maxInclusive);
    static float Value();
    static Vec2 InsideUnitCircle();
    static Vec3 InsideUnitSphere();
    static Vec3 OnUnitSphere();
    static Random& Shared();

  private:
    uint32_t state_[4] = {};
};

}  // namespace engine
