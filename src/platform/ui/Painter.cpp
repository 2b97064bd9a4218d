/*
 * Maps each local point through the matrix, flips y and hands tinted vertices with 8-bit colours
 * to the draw list, which is held by reference and must outlive the painter. Quad and Fan both
 * build their vertices through Make. SetTexture only forwards to the list; the painter keeps no
 * texture of its own.
 */
#include "platform/ui/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

Color32 ToColor32(Vec4 c) {
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.x), b(c.y), b(c.z), b(c.w)};
}

Painter::Painter(DrawList2D& list, const Mat4& localToScreen, float screenHeight, Vec4 multiply)
    : list_(list), m_(localToScreen), screenHeight_(screenHeight), multiply_(multiply) {
    // Square root of the area scale, so rotation has no effect and abs covers mirroring; axis
    // scales of 1 and 4 give 2.
    pixelScale_ = std::sqrt(std::abs(m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0]));
}

void Painter::SetTexture(const ImagePtr& texture, bool linearFilter) {
    list_.SetTexture(texture, linearFilter);
}

Vertex2D Painter::Make(Vec2 local, Vec2 uv, Vec4 color) const {
    const Vec4 w = m_ * Vec4(local, 0.0f, 1.0f);
    // The tint is multiplied in before ToColor32 clamps, so 0.5 with a tint of 2 reaches 255.
    return {Vec2(w.x, screenHeight_ - w.y), uv, ToColor32(color * multiply_)};
}

void Painter::Quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 color) {
    if (max.x <= min.x || max.y <= min.y) return;
    // Corners in screen order: top left, top right, bottom right, bottom left.
    const Vertex2D corners[4] = {
        Make({min.x, max.y}, {uvMin.x, uvMax.y}, color),
        Make({max.x, max.y}, {uvMax.x, uvMax.y}, color),
        Make({max.x, min.y}, {uvMax.x, uvMin.y}, color),
        Make({min.x, min.y}, {uvMin.x, uvMin.y}, color),
    };
    list_.AddQuad(corners);
}

void Painter::Fan(const Vec2* points, const Vec2* uvs, int count, Vec4 color) {
    if (count < 3) return;
    std::vector<Vertex2D> verts;
    std::vector<uint32_t> idx;
    verts.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) verts.push_back(Make(points[i], uvs[i], color));
    // Five points give (0,1,2), (0,2,3), (0,3,4).
    for (int i = 1; i + 1 < count; ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<uint32_t>(i));
        idx.push_back(static_cast<uint32_t>(i + 1));
    }
    list_.AddTriangles(verts.data(), static_cast<uint32_t>(verts.size()), idx.data(),
                       static_cast<uint32_t>(idx.size()));
}

}  // namespace engine::ui
