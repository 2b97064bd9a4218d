#include "platform/math/Perlin.h"

#include <cmath>

namespace engine {
namespace {

// Gradients of unit length in eight directions; 2-D noise over unit gradients stays within
// +-sqrt(1/2), which the final scale maps onto [0, 1].
constexpr float kDiagonal = 0.70710678f;
constexpr float kGradients[8][2] = {{1, 0},  {kDiagonal, kDiagonal},   {0, 1},  {-kDiagonal, kDiagonal},
                                    {-1, 0}, {-kDiagonal, -kDiagonal}, {0, -1}, {kDiagonal, -kDiagonal}};

// Integer hash of a lattice point (a hash instead of a permutation table makes seeding free).
uint32_t Hash(int64_t ix, int64_t iy, uint32_t seed) {
    uint32_t h = seed * 0x27D4EB2Du;
    h ^= static_cast<uint32_t>(ix) * 0x85EBCA6Bu;
    h = (h ^ (h >> 15)) * 0xC2B2AE35u;
    h ^= static_cast<uint32_t>(iy) * 0x9E3779B1u;
    h = (h ^ (h >> 13)) * 0x85EBCA6Bu;
    h ^= static_cast<uint32_t>(ix >> 32) * 0x165667B1u ^ static_cast<uint32_t>(iy >> 32) * 0xD3A2646Cu;
    h = (h ^ (h >> 16)) * 0x7FEB352Du;
    return h ^ (h >> 15);
}

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Dot(int64_t ix, int64_t iy, uint32_t seed, float dx, float dy) {
    const float* g = kGradients[Hash(ix, iy, seed) & 7u];
    return g[0] * dx + g[1] * dy;
}

// Beyond this a float has no fractional part left; clamping keeps the integer cast defined.
constexpr double kMaxCoordinate = 1e15;

}  // namespace

float Perlin::SeededNoise(float x, float y, uint32_t seed) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const double fx = std::floor(std::fmax(-kMaxCoordinate, std::fmin(kMaxCoordinate, double(x))));
    const double fy = std::floor(std::fmax(-kMaxCoordinate, std::fmin(kMaxCoordinate, double(y))));
    const int64_t ix = static_cast<int64_t>(fx);
    const int64_t iy = static_cast<int64_t>(fy);
    const float dx = static_cast<float>(double(x) - fx);
    const float dy = static_cast<float>(double(y) - fy);
    const float u = Fade(dx);
    const float v = Fade(dy);
    const float n00 = Dot(ix, iy, seed, dx, dy);
    const float n10 = Dot(ix + 1, iy, seed, dx - 1.0f, dy);
    const float n01 = Dot(ix, iy + 1, seed, dx, dy - 1.0f);
    const float n11 = Dot(ix + 1, iy + 1, seed, dx - 1.0f, dy - 1.0f);
    const float bottom = n00 + (n10 - n00) * u;
    const float top = n01 + (n11 - n01) * u;
    const float n = bottom + (top - bottom) * v;
    return 0.5f + n * kDiagonal;
}

float Perlin::Noise(float x, float y) {
    return SeededNoise(x, y, 0);
}

float Perlin::Fractal(float x, float y, int octaves, float lacunarity, float gain, uint32_t seed) {
    if (octaves <= 0) return 0.5f;
    float frequency = 1.0f;
    float amplitude = 1.0f;
    float sum = 0.0f;
    float weight = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        const uint32_t layerSeed = seed * 0x9E3779B9u + static_cast<uint32_t>(i) * 0x632BE5ABu + 1u;
        // A fractional shift per layer, taken from the layer's hash.
        const float shiftX = static_cast<float>(Hash(i, 0, layerSeed) & 0xFFFFu) / 65536.0f;
        const float shiftY = static_cast<float>(Hash(0, i, layerSeed) & 0xFFFFu) / 65536.0f;
        sum += amplitude * (SeededNoise(x * frequency + shiftX, y * frequency + shiftY, layerSeed) - 0.5f);
        weight += std::fabs(amplitude);
        frequency *= lacunarity;
        amplitude *= gain;
    }
    if (weight <= 0.0f) return 0.5f;
    return 0.5f + sum / weight;
}

}  // namespace engine
