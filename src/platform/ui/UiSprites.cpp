#include "platform/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/res/Resources.h"

namespace engine::ui {

namespace {

// Signed distances in pixels (negative inside).
float SdCircle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

float SdRoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    const Vec2 q = glm::abs(p - c) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Convex or concave polygon (even-odd inside test).
float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Coverage(float sd) {
    return std::clamp(0.5f - sd, 0.0f, 1.0f);
}

Color32 Rgba(float r, float g, float b, float a = 1.0f) {
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {q(r), q(g), q(b), q(a)};
}

// Paints `color` where the shape is (coverage from its distance), pixel centres at +0.5.
void Paint(engine::Image& img, const std::function<float(Vec2)>& sd,
           const std::function<Color32(Vec2)>& color) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float c = Coverage(sd(p));
            if (c > 0.0f) img.Blend(x, y, color(p), c);
        }
}

void Paint(engine::Image& img, const std::function<float(Vec2)>& sd, Color32 color) {
    Paint(img, sd, [color](Vec2) { return color; });
}

SpritePtr Cached(const char* name, Vec4 border, float ppu, const std::function<void(engine::Image&)>& draw,
                 int w, int h) {
    return Resources::GetOrGenerate<Sprite>(std::string("ui/sprites/") + name, [&] {
        auto img = std::make_shared<engine::Image>(w, h, Color32{255, 255, 255, 0});
        draw(*img);
        ++img->revision;
        return Sprite::Create(img, name, border, ppu);
    });
}

}  // namespace

// Rounded shapes are drawn at twice their shown size (pixelsPerUnit 2) for smooth corners.

SpritePtr UiSprites::Panel() {
    return Cached(
        "panel", Vec4(40), 2.0f,
        [](engine::Image& img) {
            const Vec2 c(64, 64), half(62, 62);
            Paint(
                img, [&](Vec2 p) { return SdRoundBox(p, c, half, 30); }, Rgba(0.55f, 0.55f, 0.58f));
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
            Paint(
                img, [&](Vec2 p) { return SdRoundBox(p, c - Vec2(0, 4), Vec2(62, 58), 30); },
                [](Vec2 p) {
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
    return Cached(
        "bar", Vec4(32, 32, 32, 32), 2.0f,
        [](engine::Image& img) {
            Paint(
                img, [](Vec2 p) { return SdRoundBox(p, Vec2(40, 32), Vec2(38, 30), 30); },
                [](Vec2 p) {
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
                    const float d = glm::length(Vec2(x - 32, y - 32) / 32.0f);
                    img.Set(x, y, Rgba(0, 0, 0, 0.55f + 0.3f * std::clamp(d - 0.3f, 0.0f, 1.0f)));
                }
        },
        64, 64);
}

SpritePtr UiSprites::Cash() {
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

SpritePtr UiSprites::Gold() {
    return Cached(
        "gold", Vec4(0), 1.0f,
        [](engine::Image& img) {
            const Vec2 c(64, 64);
            Paint(
                img, [&](Vec2 p) { return SdCircle(p, c + Vec2(0, 4), 54); }, Rgba(0.6f, 0.4f, 0.05f));
            Paint(
                img, [&](Vec2 p) { return SdCircle(p, c, 54); }, Rgba(0.96f, 0.76f, 0.18f));
            Paint(
                img, [&](Vec2 p) { return std::abs(SdCircle(p, c, 42)) - 3.0f; }, Rgba(0.8f, 0.55f, 0.08f));
            // A star on the face.
            std::vector<Vec2> star;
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

SpritePtr UiSprites::Energy() {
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
            Paint(
                img, [&](Vec2 p) { return SdPolygon(p, bolt) + 6.0f; }, Rgba(1.0f, 0.97f, 0.6f));
        },
        128, 128);
}

SpritePtr UiSprites::Rank() {
    return Cached(
        "rank", Vec4(0), 1.0f,
        [](engine::Image& img) {
            const Vec2 c(64, 62);
            std::vector<Vec2> shield = {{14, 14}, {114, 14}, {114, 70}, {64, 120}, {14, 70}};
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

SpritePtr UiSprites::Lock() {
    return Cached(
        "lock", Vec4(0), 1.0f,
        [](engine::Image& img) {
            // The shackle: the upper half of a ring and two legs down into the body.
            Paint(
                img,
                [](Vec2 p) {
                    return std::abs(SdCircle(p, Vec2(64, 52), 26)) - 7.0f + (p.y > 52 ? 1e3f : 0.0f);
                },
                Rgba(0.7f, 0.72f, 0.75f));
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
                    return std::min(SdCircle(p, Vec2(64, 84), 7),
                                    SdSegment(p, Vec2(64, 84), Vec2(64, 100), 3.5f));
                },
                Rgba(0.35f, 0.22f, 0.05f));
        },
        128, 128);
}

SpritePtr UiSprites::Scope() {
    return Cached(
        "scope", Vec4(0), 1.0f,
        [](engine::Image& img) {
            const Vec2 c(256, 256);
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) {
                    const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    const float d = glm::length(p - c);
                    // Outside the lens black; a soft inner edge darkens into it.
                    const float edge = std::clamp((d - 200.0f) / 40.0f, 0.0f, 1.0f);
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

SpritePtr UiSprites::Crosshair() {
    return Cached(
        "crosshair", Vec4(0), 1.0f,
        [](engine::Image& img) {
            auto cross = [](Vec2 p, float w) {
                return std::min({SdSegment(p, {8, 64}, {48, 64}, w), SdSegment(p, {80, 64}, {120, 64}, w),
                                 SdSegment(p, {64, 8}, {64, 48}, w), SdSegment(p, {64, 80}, {64, 120}, w)});
            };
            Paint(
                img, [&](Vec2 p) { return cross(p, 4.0f); }, Rgba(0, 0, 0, 0.6f));
            Paint(
                img, [&](Vec2 p) { return cross(p, 2.0f); }, Rgba(1, 1, 1));
            Paint(
                img, [](Vec2 p) { return SdCircle(p, Vec2(64), 3); }, Rgba(1, 0.2f, 0.1f));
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
