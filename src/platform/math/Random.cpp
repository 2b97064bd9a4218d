/*
 * Produces repeatable pseudo-random integers, floats and points from four 32-bit words of state.
 * Seed fills the state, NextUInt32 advances it, and the other draws are built on NextUInt32, so
 * each call moves the same stream on. The static functions forward to one shared instance, so
 * their results depend on the order of all callers.
 */
#include "platform/math/Random.h"

#include <cmath>

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must stay within 1 to 31, because shifting a 32-bit value by 32 is undefined.
uint32_t RotateLeft(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix64(x);
    uint64_t b = SplitMix64(x);
    state_[0] = static_cast<uint32_t>(a);
    state_[1] = static_cast<uint32_t>(a >> 32);
    state_[2] = static_cast<uint32_t>(b);
    state_[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would only ever produce zeros.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

uint32_t Random::NextUInt32() {
    const uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
    // Saved before state_[1] changes; the xor lines below read words already updated above them,
    // so their order fixes the sequence.
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

int Random::NextRange(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first because the span can reach 4294967295, which overflows int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Reject the top sliver of the 32-bit range that would favour low results.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw;
    // For a span of 10 the limit is 4294967290, so the six highest draws are redrawn and each
    // remainder is equally likely.
    do {
        draw = NextUInt32();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float Random::NextValue() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(NextUInt32() >> 8) / 16777215.0f;
}

float Random::NextRange(float min, float maxInclusive) {
    float t = NextValue();
    float value = min + (maxInclusive - min) * t;
    // Rounding can step just outside the range for wide spans.
    if (min <= maxInclusive) return value < min ? min : (value > maxInclusive ? maxInclusive : value);
    // Reversed bounds end here unclamped: min 5, maxInclusive 2 and t 0.5 give 3.5.
    return value;
}

Vec2 Random::NextInsideUnitCircle() {
    for (;;) {
        // Points in the square outside the circle are redrawn, keeping the density even; the
        // number of draws used therefore varies.
        Vec2 p(NextValue() * 2.0f - 1.0f, NextValue() * 2.0f - 1.0f);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::NextInsideUnitSphere() {
    for (;;) {
        Vec3 p(NextValue() * 2.0f - 1.0f, NextValue() * 2.0f - 1.0f, NextValue() * 2.0f - 1.0f);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::NextOnUnitSphere() {
    for (;;) {
        Vec3 p = NextInsideUnitSphere();
        float squared = glm::dot(p, p);
        // Points very near the centre have no reliable direction.
        if (squared > 1e-4f) return p / std::sqrt(squared);
    }
}

Random& Random::Shared() {
    // Built on first use with seed 0, which holds until InitState reseeds it.
    static Random shared(0);
    return shared;
}

void Random::InitState(uint64_t seed) {
    Shared().Seed(seed);
}
int Random::Range(int min, int maxExclusive) {
    return Shared().NextRange(min, maxExclusive);
}
float Random::Range(float min, float maxInclusive) {
    return Shared().NextRange(min, maxInclusive);
}
float Random::Value() {
    return Shared().NextValue();
}
Vec2 Random::InsideUnitCircle() {
    return Shared().NextInsideUnitCircle();
}
Vec3 Random::InsideUnitSphere() {
    return Shared().NextInsideUnitSphere();
}
Vec3 Random::OnUnitSphere() {
    return Shared().NextOnUnitSphere();
}

}  // namespace engine
