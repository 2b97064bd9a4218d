/*
 * Paints the interface pictures from distance functions, which are negative inside a shape and
 * positive outside, so std::min joins shapes and std::max intersects them. Each public function
 * hands Cached a name and a drawing routine, and the routine lays its Paint calls in order, later
 * ones over earlier ones. The scope lens is the layered case: glass shading pixel by pixel, then
 * the reticle, then the rim highlight. The zoom scale and needle are separate pictures that must
 * keep the same size and centre to line up. Coordinates are pixels with y growing downward.
 */
#include "scenes/prefabs/HudSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/render/Image.h"
#include "platform/ui/ShapePainter.h"

namespace scenes::hud {
namespace {

using engine::Color32;
using engine::Vec2;
using engine::ui::Paint;
using engine::ui::Rgba;
using engine::ui::SdCircle;
using engine::ui::SdSegment;
using engine::ui::Sprite;
using engine::ui::SpritePtr;

// Folding the distance at `r` gives a band of halfWidth on both sides: r 112 with halfWidth 8
// covers radii 104 to 120.
float Ring(Vec2 p, Vec2 c, float r, float halfWidth) {
    return std::abs(glm::length(p - c) - r) - halfWidth;
}
// A tapered post from `a` (width wa) to `b` (width wb).
float Post(Vec2 p, Vec2 a, Vec2 b, float wa, float wb) {
    const Vec2 pa = p - a, ba = b - a;
    // `h` is the place of the nearest point along the axis, 0 at `a` and 1 at `b`. Clamping rounds
    // the ends, and the small floor avoids dividing by zero when both ends coincide.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    // The widths act as radii, so a post given 12 at one end is about 24 pixels across there.
    return glm::length(pa - ba * h) - (wa + (wb - wa) * h);
}
// Distance to the nearest edge line outside a triangle, negative inside (exact inside, a little
// short outside near the corners, which only softens them).
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // The centroid lies inside whichever way the corners are listed, so it serves to tell which
    // side of an edge is inside.
    const Vec2 g = (a + b + c) / 3.0f;
    auto edge = [&](Vec2 u, Vec2 v) {
        Vec2 n = glm::normalize(Vec2(v.y - u.y, u.x - v.x));
        // Turns the normal away from the centroid, so callers may give corners clockwise or
        // counter-clockwise. The corners must be distinct, as a zero-length edge has no normal.
        if (glm::dot(g - u, n) > 0.0f) n = -n;
        return glm::dot(p - u, n);
    };
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

// The name identifies the picture, so whatever changes the drawing has to be part of it, as the
// scope index and the arrow's side are.
SpritePtr Cached(const std::string& name, int w, int h, const std::function<void(engine::Image&)>& draw) {
    return engine::ui::PaintedSprite("ui/hud/" + name, name, w, h, draw);
}

constexpr int kLens = 768;
constexpr float kC = kLens * 0.5f;
// 384 - 12 = 372, which is why reticle lines that reach the rim start at 12 and end at kLens - 12.
constexpr float kGlass = kC - 12.0f;  // radius of the clear glass

// Expects a style already wrapped to 0 .. 5; the default branch draws style 5. Offsets added to kC
// in y lie below the centre.
void DrawReticle(engine::Image& img, int style) {
    const Vec2 c(kC, kC);
    const Color32 ink = Rgba(0.02f, 0.02f, 0.02f, 0.95f);
    const Color32 lit = Rgba(0.95f, 0.12f, 0.06f, 1.0f);
    const Vec2 all0(0.0f), all1(static_cast<float>(kLens));
    // Box around the centre, `r` pixels each way.
    auto near = [&](float r, const std::function<float(Vec2)>& sd, Color32 color) {
        // The box must hold the whole shape or its edges are cut off: the ring of radius 110 and
        // half width 1.4 needs 111.4 pixels and gets 140.
        Paint(img, c - Vec2(r), c + Vec2(r), sd, color);
    };
    switch (style) {
        case 0:  // duplex: heavy posts from the rim, fine hairs in the middle
            Paint(
                img, all0, all1,
                [&](Vec2 p) {
                    const float posts = std::min({SdSegment(p, {12, kC}, {kC - 120, kC}, 6),
                                                  SdSegment(p, {kC + 120, kC}, {kLens - 12.0f, kC}, 6),
                                                  SdSegment(p, {kC, kC + 120}, {kC, kLens - 12.0f}, 6),
                                                  SdSegment(p, {kC, 12}, {kC, kC - 120}, 6)});
                    // The hairs span 264 to 504 on both axes, meeting the posts exactly where
                    // those stop.
                    const float hairs = std::min(SdSegment(p, {kC - 120, kC}, {kC + 120, kC}, 0.9f),
                                                 SdSegment(p, {kC, kC - 120}, {kC, kC + 120}, 0.9f));
                    return std::min(posts, hairs);
                },
                ink);
            break;
        case 1:  // mil-dot: a fine cross with dots every 36 pixels
            Paint(
                img, all0, all1,
                [&](Vec2 p) {
                    float d = std::min(SdSegment(p, {12, kC}, {kLens - 12.0f, kC}, 1.0f),
                                       SdSegment(p, {kC, 12}, {kC, kLens - 12.0f}, 1.0f));
                    for (int k = -5; k <= 5; ++k) {
                        // No dot at the crossing, which would cover the aiming point; the others
                        // sit 36 to 180 pixels out on both axes.
                        if (k == 0) continue;
                        const float o = 36.0f * static_cast<float>(k);
                        d = std::min({d, SdCircle(p, {kC + o, kC}, 4.0f), SdCircle(p, {kC, kC + o}, 4.0f)});
                    }
                    return d;
                },
                ink);
            break;
        case 2:  // circle and dot
            near(
                140, [&](Vec2 p) { return std::min(Ring(p, c, 110, 1.4f), SdCircle(p, c, 3.5f)); }, ink);
            // Arms run left, right and down only, starting on the circle's radius, so the view
            // above the circle stays open.
            Paint(
                img, all0, all1,
                [&](Vec2 p) {
                    return std::min({SdSegment(p, {12, kC}, {kC - 110, kC}, 2.0f),
                                     SdSegment(p, {kC + 110, kC}, {kLens - 12.0f, kC}, 2.0f),
                                     SdSegment(p, {kC, kC + 110}, {kC, kLens - 12.0f}, 2.0f)});
                },
                ink);
            // Painted after the dark dot of radius 3.5, so a one-pixel dark edge remains around
            // the lit one.
            near(
                8, [&](Vec2 p) { return SdCircle(p, c, 2.5f); }, lit);
            break;
        case 3:  // three posts and a fine top hair
            Paint(
                img, all0, all1,
                [&](Vec2 p) {
                    // The side posts narrow from 14 to 3 and stop 26 pixels short of the centre,
                    // where the fine hair bridges the gap. The lower post's rounded tip ends half
                    // a pixel below the centre.
                    return std::min({Post(p, {12, kC}, {kC - 26, kC}, 14, 3),
                                     Post(p, {kLens - 12.0f, kC}, {kC + 26, kC}, 14, 3),
                                     Post(p, {kC, kLens - 12.0f}, {kC, kC + 2}, 16, 1.5f),
                                     SdSegment(p, {kC - 26, kC}, {kC + 26, kC}, 0.8f),
                                     SdSegment(p, {kC, 12}, {kC, kC}, 0.8f)});
                },
                ink);
            break;
        case 4:  // chevron on a fine line, stadia marks below it
            Paint(
                img, all0, all1,
                [&](Vec2 p) {
                    float d = std::min({SdSegment(p, {12, kC}, {kLens - 12.0f, kC}, 1.0f),
                                        SdSegment(p, {kC, kC}, {kC - 28, kC + 40}, 2.2f),
                                        SdSegment(p, {kC, kC}, {kC + 28, kC + 40}, 2.2f),
                                        SdSegment(p, {kC, kC + 60}, {kC, kLens - 12.0f}, 1.0f)});
                    for (int k = 1; k <= 5; ++k) {
                        // Marks shorten as they descend: k = 1 gives 72 pixels below the centre
                        // and a half length of 26, k = 5 gives 200 and 10.
                        const float y = kC + 40.0f + 32.0f * static_cast<float>(k);
                        const float half = 30.0f - 4.0f * static_cast<float>(k);
                        d = std::min(d, SdSegment(p, {kC - half, y}, {kC + half, y}, 1.2f));
                    }
                    return d;
                },
                ink);
            break;
        default:  // lit centre ring with range ticks
            Paint(
                img, all0, all1,
                [&](Vec2 p) {
                    float d = std::min({SdSegment(p, {40, kC}, {kC - 48, kC}, 1.6f),
                                        SdSegment(p, {kC + 48, kC}, {kLens - 40.0f, kC}, 1.6f),
                                        SdSegment(p, {kC, 40}, {kC, kC - 48}, 1.6f),
                                        SdSegment(p, {kC, kC + 48}, {kC, kLens - 40.0f}, 1.6f)});
                    for (int k = 1; k <= 6; ++k) {
                        // Offsets run from 88 to 288, within arms that reach 344 from the centre.
                        // Ticks go on the left, right and lower arms; the upper one stays plain.
                        const float o = 48.0f + 40.0f * static_cast<float>(k);
                        d = std::min({d, SdSegment(p, {kC + o, kC - 9}, {kC + o, kC + 9}, 1.2f),
                                      SdSegment(p, {kC - o, kC - 9}, {kC - o, kC + 9}, 1.2f),
                                      SdSegment(p, {kC - 9, kC + o}, {kC + 9, kC + o}, 1.2f)});
                    }
                    return d;
                },
                ink);
            // The ring's outer edge is at 42 pixels, leaving a gap before the arms begin at 48.
            near(
                60, [&](Vec2 p) { return std::min(Ring(p, c, 40, 2.0f), SdCircle(p, c, 2.0f)); }, lit);
            break;
    }
}

// Icons: white on transparent, drawn on 128 pixels.
const Color32 kWhite = Rgba(1, 1, 1);

}  // namespace

SpritePtr ScopeLens(int style) {
    // C++ keeps the sign of a remainder, hence the second step: -1 becomes -1 + 6 = 5, and 7
    // becomes 1. Wrapped values share the picture of the style they land on.
    const int s = ((style % kScopeStyles) + kScopeStyles) % kScopeStyles;
    SpritePtr lens = Cached("scope" + std::to_string(s), kLens, kLens, [s](engine::Image& img) {
        const Vec2 c(kC, kC);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                // Samples at pixel centres, which keeps the lens symmetric about kC.
                const Vec2 p(x + 0.5f, y + 0.5f);
                const float d = glm::length(p - c);
                // Black beyond the glass, a soft rim shadow inside it, a faint cool tint over it.
                const float rim = std::clamp((d - (kGlass - 90.0f)) / 90.0f, 0.0f, 1.0f);
                // Squaring keeps the shadow near the edge: opacity is 0.05 up to radius 282, 0.28
                // at 327 and close to 0.97 just inside 372, then jumps to 1.
                const float alpha = d >= kGlass ? 1.0f : std::clamp(0.05f + rim * rim * 0.92f, 0.0f, 1.0f);
                // A highlight centred up and to the left of the middle, fading to nothing kC
                // pixels away; it changes the tint, not the opacity.
                const float shine =
                    std::clamp(1.0f - glm::length(p - Vec2(kC * 0.7f, kC * 0.6f)) / kC, 0.0f, 1.0f);
                img.Set(x, y,
                        Rgba(0.02f + 0.06f * shine, 0.04f + 0.07f * shine, 0.05f + 0.08f * shine, alpha));
            }
        // Must follow the pixel loop, which sets every pixel and would wipe the reticle out.
        DrawReticle(img, s);
        // A thin bright edge where the glass meets the tube.
        Paint(
            img, [&](Vec2 p) { return Ring(p, c, kGlass - 1.5f, 1.0f); }, Rgba(0.35f, 0.38f, 0.36f, 0.8f));
    });
    // Drawn about as tall as the screen, rarely far below its own size: read from the full
    // picture it needs no smaller copies.
    lens->texture->mipmaps = false;
    return lens;
}

namespace {

// The direction `degrees` clockwise from straight up on the dial's face, in picture space.
Vec2 DialDirection(float degrees) {
    // Degrees to radians; 0 gives (0, -1), straight up, and 90 gives (1, 0), to the right.
    const float a = degrees * 0.017453292f;
    return {std::sin(a), -std::cos(a)};  // picture rows run downward
}

}  // namespace

SpritePtr ZoomScale() {
    return Cached("zoomscale", 256, 256, [](engine::Image& img) {
        const Vec2 c(128, 128);
        Paint(
            img, [&](Vec2 p) { return Ring(p, c, 112, 8); }, Rgba(1, 1, 1, 0.45f));
        Paint(
            img,
            [&](Vec2 p) {
                float d = 1e3f;
                for (int m = 4; m <= 12; ++m) {  // one mark a magnification, heavier at 4, 8 and 12
                    // Each magnification is 7.5 degrees: 4 lands at -30, 8 at the top and 12 at
                    // +30.
                    const Vec2 dir = DialDirection(kDialSweep * static_cast<float>(m - 8) / 4.0f);
                    const bool major = m % 4 == 0;
                    d = std::min(d, SdSegment(p, c + dir * (major ? 66.0f : 80.0f), c + dir * 100.0f,
                                              major ? 4.0f : 2.5f));
                }
                return d;
            },
            Rgba(1, 1, 1));
    });
}

SpritePtr ZoomNeedle() {
    return Cached("zoomneedle", 256, 256, [](engine::Image& img) {
        const Vec2 c(128, 128);
        // Drawn already tilted, so turning it back by 35 degrees points it at the top, where the
        // 8x mark stands.
        const Vec2 dir = DialDirection(kNeedleRest);
        Paint(
            img,
            [&](Vec2 p) {
                // The pointer ends 96 pixels out, short of the scale's ring at 104, with a short
                // tail behind the hub.
                return std::min(SdSegment(p, c - dir * 16.0f, c + dir * 96.0f, 4.5f), SdCircle(p, c, 15));
            },
            Rgba(1, 1, 1));
    });
}

SpritePtr FireIcon() {
    return Cached("fire", 128, 128, [](engine::Image& img) {
        // A cartridge standing upright: case, neck and pointed bullet.
        Paint(
            img,
            [](Vec2 p) {
                const float body = SdSegment(p, {64, 62}, {64, 112}, 17);
                const float tip = Post(p, {64, 62}, {64, 16}, 12, 1);
                return std::min(body, tip);
            },
            kWhite);
        // Painted second so that the dark band shows across the case.
        Paint(
            img,
            [](Vec2 p) {
                return SdSegment(p, {44, 72}, {84, 72}, 2.5f);
            },
            Rgba(0, 0, 0, 0.5f));
    });
}

SpritePtr AimIcon() {
    return Cached("aim", 128, 128, [](engine::Image& img) {
        Paint(
            img,
            [](Vec2 p) {
                // The four arms cross the ring and stop 20 pixels from the centre, leaving space
                // around the dot.
                return std::min({Ring(p, {64, 64}, 40, 5), SdSegment(p, {64, 10}, {64, 44}, 4),
                                 SdSegment(p, {64, 84}, {64, 118}, 4), SdSegment(p, {10, 64}, {44, 64}, 4),
                                 SdSegment(p, {84, 64}, {118, 64}, 4), SdCircle(p, {64, 64}, 5)});
            },
            kWhite);
    });
}

SpritePtr ReloadIcon() {
    return Cached("reload", 128, 128, [](engine::Image& img) {
        const Vec2 c(64, 64);
        Paint(
            img,
            [&](Vec2 p) {
                // Three quarters of a ring, open at the upper right, with an arrow head there.
                const Vec2 q = p - c;
                const float ring = Ring(p, c, 38, 7);
                // Cuts from straight up round to about 11 degrees above the right-hand horizontal,
                // where the arrow head sits over the ring's end.
                const bool gap = q.x > 0.0f && q.y < 0.0f && -q.y > q.x * 0.2f;
                const float arc = gap ? 1e3f : ring;
                return std::min(arc, Triangle(p, {96, 44}, {120, 70}, {80, 74}));
            },
            kWhite);
    });
}

SpritePtr ThermalIcon() {
    return Cached("thermal", 128, 128, [](engine::Image& img) {
        Paint(
            img,
            [](Vec2 p) {
                // A flame: a drop with a pointed top and a second tongue beside it.
                const float drop = std::min(SdCircle(p, {64, 84}, 30), Post(p, {64, 84}, {60, 14}, 28, 1));
                const float tongue = std::min(SdCircle(p, {88, 94}, 14), Post(p, {88, 94}, {98, 50}, 13, 1));
                return std::min(drop, tongue);
            },
            kWhite);
        // A darker inner flame, which has to come after the white one to be seen.
        Paint(
            img,
            [](Vec2 p) {
                return std::min(SdCircle(p, {64, 92}, 13), Post(p, {64, 92}, {64, 58}, 12, 1));
            },
            Rgba(0, 0, 0, 0.45f));
    });
}

SpritePtr ArrowIcon(bool right) {
    return Cached(right ? "arrow_right" : "arrow_left", 128, 128, [right](engine::Image& img) {
        const float s = right ? 1.0f : -1.0f;
        Paint(
            img,
            [s](Vec2 p) {
                // `s` mirrors x about 64: the tip is at 104 for right and 24 for left.
                const Vec2 tip(64 + 40 * s, 64);
                return std::min(SdSegment(p, tip, {64 - 8 * s, 28}, 9),
                                SdSegment(p, tip, {64 - 8 * s, 100}, 9));
            },
            kWhite);
    });
}

SpritePtr PlayIcon() {
    return Cached("play", 128, 128, [](engine::Image& img) {
        Paint(
            img,
            [](Vec2 p) {
                // Subtracting 2 moves each side outward by two pixels, so the left side lies at x
                // = 34.
                return Triangle(p, {36, 18}, {36, 110}, {112, 64}) - 2.0f;
            },
            kWhite);
    });
}

SpritePtr HomeIcon() {
    return Cached("home", 128, 128, [](engine::Image& img) {
        Paint(
            img,
            [](Vec2 p) {
                const float roof = Triangle(p, {14, 62}, {64, 14}, {114, 62});
                const float walls = std::max({30 - p.x, p.x - 98, 58 - p.y, p.y - 112});
                // The door runs one pixel below the walls, to 113, so that cutting it out leaves
                // no line along the bottom.
                const float door = std::max({54 - p.x, p.x - 74, 82 - p.y, p.y - 113});
                return std::min(roof, std::max(walls, -door));
            },
            kWhite);
    });
}

SpritePtr NextIcon() {
    return Cached("next", 128, 128, [](engine::Image& img) {
        Paint(
            img,
            [](Vec2 p) {
                // The same chevron twice, the second 36 pixels further right.
                return std::min({SdSegment(p, {30, 28}, {62, 64}, 9), SdSegment(p, {30, 100}, {62, 64}, 9),
                                 SdSegment(p, {66, 28}, {98, 64}, 9), SdSegment(p, {66, 100}, {98, 64}, 9)});
            },
            kWhite);
    });
}

}  // namespace scenes::hud
