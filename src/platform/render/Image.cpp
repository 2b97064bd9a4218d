#include "platform/render/Image.h"

#include <algorithm>

namespace engine {

Image::Image(int w, int h, Color32 fill) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.r;
        rgba[i + 1] = fill.g;
        rgba[i + 2] = fill.b;
        rgba[i + 3] = fill.a;
    }
}

Color32 Image::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Image::Set(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = c.a;
}

void Image::Blend(int x, int y, Color32 c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const float a = std::clamp(coverage, 0.0f, 1.0f) * (c.a / 255.0f);
    if (a <= 0.0f) return;
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    const float da = rgba[i + 3] / 255.0f;
    const float outA = a + da * (1.0f - a);
    auto mix = [&](uint8_t src, uint8_t dst) {
        if (outA <= 0.0f) return uint8_t{0};
        return static_cast<uint8_t>(std::clamp((src * a + dst * da * (1.0f - a)) / outA, 0.0f, 255.0f));
    };
    rgba[i] = mix(c.r, rgba[i]);
    rgba[i + 1] = mix(c.g, rgba[i + 1]);
    rgba[i + 2] = mix(c.b, rgba[i + 2]);
    rgba[i + 3] = static_cast<uint8_t>(std::clamp(outA * 255.0f, 0.0f, 255.0f));
}

}  // namespace engine
