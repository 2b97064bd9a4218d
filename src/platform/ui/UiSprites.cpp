/*
 * Paints the toolkit's pictures from signed distance functions, which are negative inside a shape
 * and positive outside. Each method passes Cached a name, a nine-slice border, a pixel density, a
 * paint callback and a pixel size, and Cached forwards them to PaintedSprite. Within a callback
 * the order of the Paint calls matters, because later shapes cover earlier ones. Coordinates are
 * pixels, with y growing downwards.
 */
#include "platform/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/ui/ShapePainter.h"

namespace engine::ui {

namespace {

// The name becomes part of the cache key, so no two pictures may share one.
SpritePtr Cached(const char* name, Vec4 border, float ppu, const std::function<void(engine::Image&)>& draw,
                 int w, int h) {
    return PaintedSprite(std::string("ui/sprites/") + name, name, w, h, draw, border, ppu);
}

}  // namespace

// Rounded shapes are drawn at twice their shown size (pixelsPerUnit 2) for smooth corners.

SpritePtr UiSprites::Panel() {
    // The outer box spans pixels 2 to 126 with corner radius 30, so its curves end at pixel 32.
    // The border of 40 keeps them whole inside the corner slices, which do not stretch.
    return Cached(
        "panel", Vec4(40), 2.0f,
        [](engine::Image& img) {
            const Vec2 c(64, 64), half(62, 62);
            Paint(
                img, [&](Vec2 p) { return SdRoundBox(p, c, half, 30); }, Rgba(0.55f, 0.55f, 0.58f));
            // Shrinking the box by 3 and the radius from 30 to 27 keeps the corner centres in
            // place, so an even 3-pixel rim of the darker shape stays visible.
            Paint(
                img, [&](Vec2 p) { return SdRoundBox(p, c, half - Vec2(3), 27); },
                [](Vec2 p) {
                    const float t = p.y / 128.0f;  // rows top to bottom: light at the top
                    const float v = 1.0f - 0.12f * t;
                    return Rgba(v, v, v);
                });
        },
        128, 128);
}

SpritePtr UiSprites::Button() {
    return Cached(
        "button", Vec4(40, 48, 40, 40), 2.0f,
        [](engine::Image& img) {
            const Vec2 c(64, 64);
            // Lip: the darker band under the face.
            Paint(
                img, [&](Vec2 p) { return SdRoundBox(p, c + Vec2(0, 2), Vec2(62, 60), 30); },
                Rgba(0.45f, 0.45f, 0.45f));
            // The face covers rows 2 to 118 and the shape beneath it rows 6 to 126, so 8 rows of
            // the lip show at the bottom.
            Paint(
                img, [&](Vec2 p) { return SdRoundBox(p, c - Vec2(0, 4), Vec2(62, 58), 30); },
                [](Vec2 p) {
                    // The ramp runs over rows 6 to 118: brightness is 1 at the top, 0.89 at row 62
                    // and 0.78 at the bottom edge. The clamp holds the rows above 6 at full white.
                    const float t = std::clamp((p.y - 6.0f) / 112.0f, 0.0f, 1.0f);
                    const float v = 1.0f - 0.22f * t;
                    return Rgba(v, v, v);
                });
            // A gloss along the top of the face.
            Paint(
                img, [&](Vec2 p) { return SdRoundBox(p, Vec2(64, 26), Vec2(52, 14), 14); },
                Rgba(1, 1, 1, 0.35f));
        },
        128, 128);
}

SpritePtr UiSprites::Bar() {
    // Borders of 32 use up the whole 64-pixel height and leave a 16-pixel column in the middle to
    // stretch, so the round ends keep their shape.
    return Cached(
        "bar", Vec4(32, 32, 32, 32), 2.0f,
        [](engine::Image& img) {
            Paint(
                img, [](Vec2 p) { return SdRoundBox(p, Vec2(40, 32), Vec2(38, 30), 30); },
                [](Vec2 p) {
                    // Brightest at row 24, a little above the middle, and darker both ways: about
                    // 0.86 at row 2 and 0.76 at row 62.
                    const float v = 1.0f - 0.2f * std::abs(p.y - 24.0f) / 32.0f;
                    return Rgba(v, v, v);
                });
        },
        80, 64);
}

SpritePtr UiSprites::Disc() {
    return Cached(
        "disc", Vec4(0), 1.0f,
        [](engine::Image& img) {
            Paint(
                img, [](Vec2 p) { return SdCircle(p, Vec2(64), 62); }, Rgba(1, 1, 1));
        },
        128, 128);
}

SpritePtr UiSprites::Ring() {
    return Cached(
        "ring", Vec4(0), 1.0f,
        [](engine::Image& img) {
            // Taking the absolute distance to a circle of radius 108 and subtracting 18 leaves a
            // band from radius 90 to 126.
            Paint(
                img, [](Vec2 p) { return std::abs(SdCircle(p, Vec2(128), 108)) - 18.0f; }, Rgba(1, 1, 1));
        },
        256, 256);
}

SpritePtr UiSprites::Shade() {
    return Cached(
        "shade", Vec4(0), 1.0f,
        [](engine::Image& img) {
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) {
                    // Distance from the centre in half-widths: 1 at the middle of an edge, about
                    // 1.41 in a corner.
                    const float d = glm::length(Vec2(x - 32, y - 32) / 32.0f);
                    // Opacity is 0.55 up to a distance of 0.3, 0.76 at the middle of an edge, and
                    // stops at 0.85 towards the corners.
                    img.Set(x, y, Rgba(0, 0, 0, 0.55f + 0.3f * std::clamp(d - 0.3f, 0.0f, 1.0f)));
                }
        },
        64, 64);
}

SpritePtr UiSprites::Lock() {
    return Cached(
        "lock", Vec4(0), 1.0f,
        [](engine::Image& img) {
            // The shackle: the upper half of a ring and two legs down into the body.
            Paint(
                img,
                [](Vec2 p) {
                    // Adding 1000 below row 52 puts those pixels far outside the shape, which cuts
                    // the ring down to its upper half.
                    return std::abs(SdCircle(p, Vec2(64, 52), 26)) - 7.0f + (p.y > 52 ? 1e3f : 0.0f);
                },
                Rgba(0.7f, 0.72f, 0.75f));
            // The legs stand at x 38 and 90, the ring's centre line (64 minus and plus 26), with
            // the same half-thickness of 7, so they join it without a step. They end below row 60,
            // where the body painted next covers them.
            Paint(
                img, [](Vec2 p) { return SdSegment(p, Vec2(38, 52), Vec2(38, 66), 7); },
                Rgba(0.7f, 0.72f, 0.75f));
            Paint(
                img, [](Vec2 p) { return SdSegment(p, Vec2(90, 52), Vec2(90, 66), 7); },
                Rgba(0.7f, 0.72f, 0.75f));
            Paint(
                img, [](Vec2 p) { return SdRoundBox(p, Vec2(64, 90), Vec2(42, 30), 8); },
                Rgba(0.85f, 0.62f, 0.15f));
            Paint(
                img, [](Vec2 p) { return SdRoundBox(p, Vec2(64, 86), Vec2(36, 22), 6); },
                Rgba(0.96f, 0.75f, 0.25f));
            Paint(
                img,
                [](Vec2 p) {
                    // The smaller of two distances is the union of the shapes: here a round hole
                    // and the slot below it.
                    return std::min(SdCircle(p, Vec2(64, 84), 7),
                                    SdSegment(p, Vec2(64, 84), Vec2(64, 100), 3.5f));
                },
                Rgba(0.35f, 0.22f, 0.05f));
        },
        128, 128);
}

SpritePtr UiSprites::Pause() {
    return Cached(
        "pause", Vec4(0), 1.0f,
        [](engine::Image& img) {
            Paint(
                img,
                [](Vec2 p) {
                    // Two bars, 24 pixels wide and 16 apart, joined into one shape by the minimum.
                    return std::min(SdRoundBox(p, {44, 64}, {12, 40}, 5),
                                    SdRoundBox(p, {84, 64}, {12, 40}, 5));
                },
                Rgba(1, 1, 1));
        },
        128, 128);
}

SpritePtr UiSprites::Close() {
    return Cached(
        "close", Vec4(0), 1.0f,
        [](engine::Image& img) {
            Paint(
                img,
                [](Vec2 p) {
                    return std::min(SdSegment(p, {30, 30}, {98, 98}, 9), SdSegment(p, {98, 30}, {30, 98}, 9));
                },
                Rgba(1, 1, 1));
        },
        128, 128);
}

}  // namespace engine::ui
