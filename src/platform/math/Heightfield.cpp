/*
 * Turns a world position into a surface height or normal by interpolating between grid samples.
 * Both height queries return origin.y when the grid has no full cell, and otherwise let Locate
 * choose the cell and clamp outside points to the border. The normal is built from four bilinear
 * heights, so it ignores the triangle split.
 */
#include "platform/math/Heightfield.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The grid cell under (x, z), clamped to the field, and where in it the point lies (0..1).
struct CellPoint {
    int i, j;
    float tx, tz;
};

CellPoint Locate(const Heightfield& f, float x, float z) {
    const float fx = std::clamp((x - f.origin.x) / f.cellSize, 0.0f, static_cast<float>(f.width - 1));
    const float fz = std::clamp((z - f.origin.z) / f.cellSize, 0.0f, static_cast<float>(f.depth - 1));
    // On the far edge the cell index steps back one: with width 5, fx = 4 gives i = 3 and tx = 1,
    // so At(i + 1, j) stays inside the row.
    const int i = std::min(static_cast<int>(fx), f.width - 2);
    const int j = std::min(static_cast<int>(fz), f.depth - 2);
    return {i, j, fx - i, fz - j};
}

}  // namespace

bool Heightfield::Contains(float x, float z) const {
    const float lx = x - origin.x, lz = z - origin.z;
    return lx >= 0.0f && lz >= 0.0f && lx <= SizeX() && lz <= SizeZ();
}

float Heightfield::HeightAt(float x, float z) const {
    if (width < 2 || depth < 2) return origin.y;
    const auto [i, j, tx, tz] = Locate(*this, x, z);
    const float h00 = At(i, j), h10 = At(i + 1, j), h01 = At(i, j + 1), h11 = At(i + 1, j + 1);
    const float h0 = h00 + (h10 - h00) * tx;
    const float h1 = h01 + (h11 - h01) * tx;
    return origin.y + h0 + (h1 - h0) * tz;
}

float Heightfield::TriangleHeightAt(float x, float z) const {
    if (width < 2 || depth < 2) return origin.y;
    const auto [i, j, tx, tz] = Locate(*this, x, z);
    const float h10 = At(i + 1, j), h01 = At(i, j + 1);
    if (tx + tz <= 1.0f) {
        const float h00 = At(i, j);
        return origin.y + h00 + (h10 - h00) * tx + (h01 - h00) * tz;
    }
    // Beyond the diagonal, work back from h11: corners h10 = 2, h01 = 4, h11 = 10 at tx = tz =
    // 0.75 give 10 - 1.5 - 2 = 6.5.
    const float h11 = At(i + 1, j + 1);
    return origin.y + h11 + (h01 - h11) * (1.0f - tx) + (h10 - h11) * (1.0f - tz);
}

Vec3 Heightfield::NormalAt(float x, float z) const {
    const float e = cellSize;
    const float hl = HeightAt(x - e, z), hr = HeightAt(x + e, z);
    const float hd = HeightAt(x, z - e), hu = HeightAt(x, z + e);
    return glm::normalize(Vec3(hl - hr, 2.0f * e, hd - hu));
}

// Relative to origin.y, unlike HeightAt.
float Heightfield::MinHeight() const {
    return heights.empty() ? 0.0f : *std::min_element(heights.begin(), heights.end());
}

float Heightfield::MaxHeight() const {
    return heights.empty() ? 0.0f : *std::max_element(heights.begin(), heights.end());
}

}  // namespace engine
