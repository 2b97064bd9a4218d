/*
 * Paints the icons in code from signed distance functions, which are negative inside a shape and
 * positive outside; Paint fills the inside with one colour. Later calls cover earlier ones, so
 * each icon is built from back to front. The same arithmetic recurs: subtracting from a distance
 * grows a shape, adding shrinks it, and taking abs() first keeps only a line along its edge.
 * Coordinates are pixels from the top left, with y running down.
 */
#include "scenes/prefabs/GameIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ShapePainter.h"

namespace scenes::icons {
namespace {

using engine::Color32;
using engine::Vec2;
using engine::Vec4;
using engine::ui::Paint;
using engine::ui::Rgba;
using engine::ui::SdCircle;
using engine::ui::SdPolygon;
using engine::ui::SdRoundBox;
using engine::ui::SdSegment;
using engine::ui::SpritePtr;

// Kept beside the toolkit's own pictures (the names they always had).
SpritePtr Cached(const char* name, Vec4 border, float ppu, const std::function<void(engine::Image&)>& draw,
                 int w, int h) {
    // The name is part of the cache key, so two different pictures must not share one.
    return engine::ui::PaintedSprite(std::string("ui/sprites/") + name, name, w, h, draw, border, ppu);
}

}  // namespace

SpritePtr Cash() {
    return Cached(
        "cash", Vec4(0), 1.0f,
        [](engine::Image& img) {
            const Vec2 c(64, 64);
            Paint(
                img, [&](Vec2 p) { return SdRoundBox(p, c + Vec2(6, 6), Vec2(54, 30), 6); },
                Rgba(0.1f, 0.35f, 0.12f));
            Paint(
                img, [&](Vec2 p) { return SdRoundBox(p, c, Vec2(54, 30), 6); }, Rgba(0.25f, 0.68f, 0.3f));
            Paint(
                img, [&](Vec2 p) { return std::abs(SdRoundBox(p, c, Vec2(46, 22), 4)) - 1.5f; },
                Rgba(0.75f, 0.95f, 0.7f));
            Paint(
                img, [&](Vec2 p) { return SdCircle(p, c, 15); }, Rgba(0.75f, 0.95f, 0.7f));
            // A dollar sign: an S of two arcs and a bar.
            Paint(
                img,
                [&](Vec2 p) {
                    const float top = std::abs(SdCircle(p, c + Vec2(0, -5), 6)) - 2.0f;
                    const float bottom = std::abs(SdCircle(p, c + Vec2(0, 5), 6)) - 2.0f;
                    const float cutTop = p.x > c.x && p.y > c.y - 5 ? 1e3f : 0.0f;
                    const float cutBottom = p.x < c.x && p.y < c.y + 5 ? 1e3f : 0.0f;
                    const float bar = SdSegment(p, c + Vec2(0, -14), c + Vec2(0, 14), 1.6f);
                    return std::min({std::max(top, cutTop), std::max(bottom, cutBottom), bar});
                },
                Rgba(0.12f, 0.4f, 0.15f));
        },
        128, 128);
}

SpritePtr Gold() {
    return Cached(
        "gold", Vec4(0), 1.0f,
        [](engine::Image& img) {
            const Vec2 c(64, 64);
            // Four pixels lower than the coin's face, this disc shows only as a dark crescent
            // along the bottom, like the coin's thickness.
            Paint(
                img, [&](Vec2 p) { return SdCircle(p, c + Vec2(0, 4), 54); }, Rgba(0.6f, 0.4f, 0.05f));
            Paint(
                img, [&](Vec2 p) { return SdCircle(p, c, 54); }, Rgba(0.96f, 0.76f, 0.18f));
            Paint(
                img, [&](Vec2 p) { return std::abs(SdCircle(p, c, 42)) - 3.0f; }, Rgba(0.8f, 0.55f, 0.08f));
            // A star on the face.
            std::vector<Vec2> star;
            // Ten corners 36 degrees apart alternate between radius 28 and 12, which makes five
            // points. Starting at -90 degrees puts the first tip straight up, at (64, 36), because
            // y runs down. The tips stay clear of the ring, whose inner edge is at 42 - 3 = 39.
            for (int i = 0; i < 10; ++i) {
                const float a = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
                const float r = i % 2 == 0 ? 28.0f : 12.0f;
                star.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
            }
            Paint(
                img, [&](Vec2 p) { return SdPolygon(p, star); }, Rgba(1.0f, 0.93f, 0.55f));
        },
        128, 128);
}

SpritePtr Energy() {
    return Cached(
        "energy", Vec4(0), 1.0f,
        [](engine::Image& img) {
            const std::vector<Vec2> bolt = {{74, 6},  {30, 70}, {60, 70}, {48, 122},
                                            {98, 52}, {68, 52}, {84, 6}};
            std::vector<Vec2> shadow;
            for (Vec2 v : bolt) shadow.push_back(v + Vec2(4, 4));
            Paint(
                img, [&](Vec2 p) { return SdPolygon(p, shadow); }, Rgba(0.55f, 0.35f, 0.0f));
            Paint(
                img, [&](Vec2 p) { return SdPolygon(p, bolt); }, Rgba(1.0f, 0.85f, 0.1f));
            // Adding 6 pulls the outline in by 6 pixels, so the pale core keeps a yellow border
            // and the narrow tips get no core.
            Paint(
                img, [&](Vec2 p) { return SdPolygon(p, bolt) + 6.0f; }, Rgba(1.0f, 0.97f, 0.6f));
        },
        128, 128);
}

SpritePtr Rank() {
    return Cached(
        "rank", Vec4(0), 1.0f,
        [](engine::Image& img) {
            const Vec2 c(64, 62);
            std::vector<Vec2> shield = {{14, 14}, {114, 14}, {114, 70}, {64, 120}, {14, 70}};
            // The same outline is painted twice, grown by 4 and then shrunk by 4, which leaves a
            // dark rim 8 pixels wide.
            Paint(
                img, [&](Vec2 p) { return SdPolygon(p, shield) - 4.0f; }, Rgba(0.15f, 0.25f, 0.55f));
            Paint(
                img, [&](Vec2 p) { return SdPolygon(p, shield) + 4.0f; }, Rgba(0.25f, 0.45f, 0.85f));
            std::vector<Vec2> star;
            for (int i = 0; i < 10; ++i) {
                const float a = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
                const float r = i % 2 == 0 ? 32.0f : 13.0f;
                star.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
            }
            Paint(
                img, [&](Vec2 p) { return SdPolygon(p, star); }, Rgba(1.0f, 0.86f, 0.3f));
        },
        128, 128);
}

SpritePtr Scope() {
    return Cached(
        "scope", Vec4(0), 1.0f,
        [](engine::Image& img) {
            const Vec2 c(256, 256);
            // The lens shade needs an alpha that varies with distance, so it is written pixel by
            // pixel instead of with Paint. Sampling at pixel centres keeps it symmetric about 256.
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) {
                    const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    const float d = glm::length(p - c);
                    // Outside the lens black; a soft inner edge darkens into it.
                    const float edge = std::clamp((d - 200.0f) / 40.0f, 0.0f, 1.0f);
                    // Halfway through the edge, at 220 pixels, edge is 0.5 and alpha 0.25 * 0.9 =
                    // 0.225. Squaring keeps the glass clear for longer.
                    img.Set(x, y, Rgba(0, 0, 0, d > 240.0f ? 1.0f : edge * edge * 0.9f));
                }
            const Color32 ink = Rgba(0.02f, 0.02f, 0.02f, 0.95f);
            // Thick posts from the rim, thin hairs to the centre, and range marks.
            Paint(
                img,
                [&](Vec2 p) {
                    const float posts = std::min({SdSegment(p, {16, 256}, {170, 256}, 5),
                                                  SdSegment(p, {342, 256}, {496, 256}, 5),
                                                  SdSegment(p, {256, 342}, {256, 496}, 5)});
                    const float hairs = std::min(SdSegment(p, {170, 256}, {342, 256}, 1.0f),
                                                 SdSegment(p, {256, 120}, {256, 342}, 1.0f));
                    float marks = 1e3f;
                    // The marks lie 16, 32, 48 and 64 below the centre, each 2 shorter than the
                    // one before: k = 1 runs from 247 to 265, k = 4 from 250 to 262. The lowest,
                    // at y = 320, stays above the bottom post, which starts at 342.
                    for (int k = 1; k <= 4; ++k) {
                        const float y = 256.0f + 16.0f * static_cast<float>(k);
                        marks = std::min(
                            marks, SdSegment(p, {256.0f - 10.0f + k, y}, {256.0f + 10.0f - k, y}, 1.0f));
                    }
                    return std::min({posts, hairs, marks});
                },
                ink);
            Paint(
                img, [&](Vec2 p) { return SdCircle(p, c, 2.5f); }, Rgba(0.9f, 0.1f, 0.05f));
        },
        512, 512);
}

SpritePtr Crosshair() {
    return Cached(
        "crosshair", Vec4(0), 1.0f,
        [](engine::Image& img) {
            auto cross = [](Vec2 p, float w) {
                return std::min({SdSegment(p, {8, 64}, {48, 64}, w), SdSegment(p, {80, 64}, {120, 64}, w),
                                 SdSegment(p, {64, 8}, {64, 48}, w), SdSegment(p, {64, 80}, {64, 120}, w)});
            };
            // The wider, translucent black cross goes first and the white one over it, so a dark
            // edge remains and the cross stays readable against bright ground.
            Paint(
                img, [&](Vec2 p) { return cross(p, 4.0f); }, Rgba(0, 0, 0, 0.6f));
            Paint(
                img, [&](Vec2 p) { return cross(p, 2.0f); }, Rgba(1, 1, 1));
            Paint(
                img, [](Vec2 p) { return SdCircle(p, Vec2(64), 3); }, Rgba(1, 0.2f, 0.1f));
        },
        128, 128);
}

}  // namespace scenes::icons
