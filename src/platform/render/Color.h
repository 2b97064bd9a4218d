/*
 * Holds a floating-point colour and converts it to and from bytes and vectors; nothing clamps the
 * channels until bytes() is called.
 */
#pragma once
// Colours as the game writes them: four floats, straight alpha, sRGB-ish values in 0..1 (the
// renderer does no colour management).

#include <algorithm>
#include <cstdint>

#include "platform/math/MathTypes.h"
#include "platform/render/Image.h"

namespace engine {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color FromVec3(const Vec3& v, float alpha = 1.0f) { return {v.x, v.y, v.z, alpha}; }

    Vec4 vec4() const { return {r, g, b, a}; }
    Vec3 rgb() const { return {r, g, b}; }
    Color32 bytes() const {
        // Clamps first, because converting an out-of-range float to a byte is undefined. Adding
        // 0.5 then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
        auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return {q(r), q(g), q(b), q(a)};
    }
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// t is not clamped: from 0 to 1 at t = 1.5 gives 1.5.
inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
