/*
 * Gives signed distances for basic shapes and turns such distance functions into anti-aliased
 * pixels. A Paint call samples the distance at each pixel centre, converts it to coverage and
 * blends the colour by it, so distances must be in pixels. PaintedSprite wraps a drawing in a
 * sprite whose pixels are made later, on demand.
 */
#include "platform/ui/ShapePainter.h"

#include <algorithm>
#include <cmath>

#include "platform/res/Resources.h"

namespace engine::ui {

float SdCircle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

// half includes the rounded corners. With half (10, 10) and r 4, a point 10 to the right of c
// gives q = (4, -6), so 4 + 0 - 4 = 0: on the edge.
float SdRoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    const Vec2 q = glm::abs(p - c) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // Keeps the smallest squared distance over the edges, with j trailing i so that the closing
    // edge counts, and flips the sign at each crossing. v must not be empty, and neighbouring
    // vertices must differ, as e's squared length is a divisor.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

Color32 Rgba(float r, float g, float b, float a) {
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {q(r), q(g), q(b), q(a)};
}

namespace {

// A one-pixel ramp across the edge: distance 0 gives 0.5, 0.25 gives 0.25, and -0.5 or less gives
// 1.
float Coverage(float sd) {
    return std::clamp(0.5f - sd, 0.0f, 1.0f);
}

}  // namespace

void Paint(Image& img, const std::function<float(Vec2)>& sd, const std::function<Color32(Vec2)>& color) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float c = Coverage(sd(p));
            if (c > 0.0f) img.Blend(x, y, color(p), c);
        }
}

void Paint(Image& img, const std::function<float(Vec2)>& sd, Color32 color) {
    Paint(img, {0.0f, 0.0f}, {static_cast<float>(img.width), static_cast<float>(img.height)}, sd, color);
}

void Paint(Image& img, Vec2 lo, Vec2 hi, const std::function<float(Vec2)>& sd, Color32 color) {
    // lo.x 2.7 and hi.x 5.2 cover columns 2 to 5; a shape reaching outside the box is cut off.
    const int x0 = std::max(0, static_cast<int>(lo.x)), y0 = std::max(0, static_cast<int>(lo.y));
    const int x1 = std::min(img.width, static_cast<int>(hi.x) + 1),
              y1 = std::min(img.height, static_cast<int>(hi.y) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float c = Coverage(sd({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
            if (c > 0.0f) img.Blend(x, y, color, c);
        }
}

SpritePtr PaintedSprite(const std::string& key, const std::string& name, int w, int h,
                        const std::function<void(Image&)>& draw, Vec4 border, float pixelsPerUnit) {
    return Resources::GetOrGenerate<Sprite>(key, [&] {
        auto img = std::make_shared<Image>();
        // Captures by value because it runs after this call has returned. The image comes in as a
        // parameter, since capturing img would make the image own itself.
        img->remake = [w, h, draw](Image& out) {
            Image fresh(w, h, Color32{255, 255, 255, 0});
            draw(fresh);
            out.width = w;
            out.height = h;
            out.rgba = std::move(fresh.rgba);
        };
        // Painted when a renderer first draws it (many sprites belong to screens a run never
        // shows), and its pixels go once the GPU has them.
        img->width = w;
        img->height = h;
        ++img->revision;
        return Sprite::Create(img, name, border, pixelsPerUnit);
    });
}

}  // namespace engine::ui
