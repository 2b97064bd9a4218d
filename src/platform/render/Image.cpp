/*
 * Stores and edits pixels in one of two layouts, four bytes a pixel or alpha alone. The layout
 * follows from which vector holds data, so pixel access asks coverage() first and then indexes row
 * by row from the top. Coordinates outside the picture read as the default Color32 and are ignored
 * on writing. Drawing leaves `revision` alone, so whoever draws must bump it afterwards for the
 * GPU copy to follow.
 */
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

// Negative sizes count as zero for the allocation. With no pixels both vectors stay empty, so
// coverage() is false and complete() fails.
Image Image::Coverage(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.alpha.assign(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)), 0);
    return img;
}

bool Image::complete() const {
    if (width <= 0 || height <= 0) return false;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    return coverage() ? alpha.size() == pixels : rgba.size() == pixels * 4;
}

Color32 Image::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    if (coverage()) return {255, 255, 255, alpha[static_cast<size_t>(y) * width + x]};
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Image::Set(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    if (coverage()) {
        alpha[static_cast<size_t>(y) * width + x] = c.a;
        return;
    }
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = c.a;
}

void Image::Blend(int x, int y, Color32 c, float amount) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // The two alphas multiply: amount 0.5 with c.a 255 gives a = 0.5.
    const float a = std::clamp(amount, 0.0f, 1.0f) * (c.a / 255.0f);
    if (a <= 0.0f) return;
    if (coverage()) {
        uint8_t& da = alpha[static_cast<size_t>(y) * width + x];
        // Only alpha accumulates here; the colour of c is dropped, as a coverage picture is white.
        da = static_cast<uint8_t>(std::clamp((a + da / 255.0f * (1.0f - a)) * 255.0f, 0.0f, 255.0f));
        return;
    }
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    const float da = rgba[i + 3] / 255.0f;
    const float outA = a + da * (1.0f - a);
    auto mix = [&](uint8_t src, uint8_t dst) {
        if (outA <= 0.0f) return uint8_t{0};
        // The same colour over itself stays exactly that colour (the float sum can land a hair
        // under it and would be cut to the step below).
        if (src == dst) return src;
        // Colours are stored unpremultiplied, so the weighted sum is divided by the resulting
        // alpha. White at a = 0.5 over a fully transparent pixel gives 255 * 0.5 / 0.5 = 255, not
        // a darkened 127.
        return static_cast<uint8_t>(std::clamp((src * a + dst * da * (1.0f - a)) / outA, 0.0f, 255.0f));
    };
    rgba[i] = mix(c.r, rgba[i]);
    rgba[i + 1] = mix(c.g, rgba[i + 1]);
    rgba[i + 2] = mix(c.b, rgba[i + 2]);
    rgba[i + 3] = static_cast<uint8_t>(std::clamp(outA * 255.0f, 0.0f, 255.0f));
}

}  // namespace engine
