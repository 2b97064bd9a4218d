#include "platform/render/SkyHorizon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

std::vector<SkyHorizon*>& Enabled() {
    static std::vector<SkyHorizon*> list;
    return list;
}

}  // namespace

void SkyHorizon::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void SkyHorizon::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<SkyHorizon*>& SkyHorizon::allEnabled() {
    return Enabled();
}

void SkyHorizon::SetGround(const Heightfield& ground, int blockCells) {
    blocksX_ = blocksZ_ = 0;
    low_.clear();
    cellHeights_.clear();
    if (ground.width < 2 || ground.depth < 2 ||
        ground.heights.size() != static_cast<size_t>(ground.width) * ground.depth)
        return;
    const int b = std::max(1, blockCells);
    const int cellsX = ground.width - 1, cellsZ = ground.depth - 1;
    blocksX_ = (cellsX + b - 1) / b;
    blocksZ_ = (cellsZ + b - 1) / b;
    blockSize_ = ground.cellSize * static_cast<float>(b);
    origin_ = ground.origin;
    sizeX_ = ground.SizeX();
    sizeZ_ = ground.SizeZ();
    cellSize_ = ground.cellSize;
    samplesX_ = ground.width;
    samplesZ_ = ground.depth;
    cellHeights_ = ground.heights;
    for (float& h : cellHeights_) h += ground.origin.y;
    low_.assign(static_cast<size_t>(blocksX_) * blocksZ_, std::numeric_limits<float>::max());
    for (int bj = 0; bj < blocksZ_; ++bj)
        for (int bi = 0; bi < blocksX_; ++bi) {
            float& lo = low_[static_cast<size_t>(bj) * blocksX_ + bi];
            // A block's samples include those on its edges, which it shares with its neighbours.
            for (int j = bj * b; j <= std::min((bj + 1) * b, cellsZ); ++j)
                for (int i = bi * b; i <= std::min((bi + 1) * b, cellsX); ++i)
                    lo = std::min(lo, ground.origin.y + ground.At(i, j));
        }
    lowest_ = *std::min_element(low_.begin(), low_.end());
}

float SkyHorizon::Lowest(float x, float z, float r) const {
    auto block = [&](float v, int count) {
        return std::clamp(static_cast<int>(std::floor(v / blockSize_)), 0, count - 1);
    };
    const int i0 = block(x - r - origin_.x, blocksX_), i1 = block(x + r - origin_.x, blocksX_);
    const int j0 = block(z - r - origin_.z, blocksZ_), j1 = block(z + r - origin_.z, blocksZ_);
    float lo = std::numeric_limits<float>::max();
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) lo = std::min(lo, low_[static_cast<size_t>(j) * blocksX_ + i]);
    return lo;
}

float SkyHorizon::HiddenBelow(const Vec3& eye, float azimuthFrom, float azimuthTo, float farDistance) const {
    constexpr float kNothing = -2.0f;
    if (!hasGround() || !(azimuthTo >= azimuthFrom)) return kNothing;
    const auto inside = [&](float x, float z, float r) {
        return x - r >= origin_.x && x + r <= origin_.x + sizeX_ && z - r >= origin_.z &&
               z + r <= origin_.z + sizeZ_;
    };
    if (!inside(eye.x, eye.z, 0.0f)) return kNothing;
    // The ground right under a camera is drawn at full detail: the eye is above it when it is above
    // the four samples round it.
    const int ci = std::clamp(static_cast<int>((eye.x - origin_.x) / cellSize_), 0, samplesX_ - 2);
    const int cj = std::clamp(static_cast<int>((eye.z - origin_.z) / cellSize_), 0, samplesZ_ - 2);
    for (int j = cj; j <= cj + 1; ++j)
        for (int i = ci; i <= ci + 1; ++i)
            if (!(eye.y > cellHeights_[static_cast<size_t>(j) * samplesX_ + i])) return kNothing;
    // A ray below the bound meets the ground within `reach` along the ground and at most `drop`
    // below the eye, so within the far distance (with a margin for depth precision).
    const float drop = eye.y - lowest_;
    const float slant = 0.98f * farDistance;
    if (!(slant > drop)) return kNothing;
    const float reach = std::sqrt(slant * slant - drop * drop);
    const float span = std::min(azimuthTo - azimuthFrom, 6.2831853f);
    const int sectors = std::max(1, static_cast<int>(std::ceil(span / 0.0174533f)));
    const float width = span / static_cast<float>(sectors);
    const float step = blockSize_ * 0.5f;
    // The lowest, over the sectors, of each sector's steepest proven horizon (as a slope). Within a
    // sector every direction at distance d lies within d * width / 2 of the sector's middle line,
    // so a sample there takes the lowest block round that square.
    float bound = std::numeric_limits<float>::max();
    for (int s = 0; s < sectors; ++s) {
        const float a = azimuthFrom + (static_cast<float>(s) + 0.5f) * width;
        const float cx = std::cos(a), cz = std::sin(a);
        float steepest = std::numeric_limits<float>::lowest();
        for (float d = step; d <= reach; d += step) {
            const float x = eye.x + cx * d, z = eye.z + cz * d, r = d * width * 0.5f + 1e-3f;
            if (!inside(x, z, r)) break;  // beyond the ground's edge nothing is proven
            steepest = std::max(steepest, (Lowest(x, z, r) - eye.y) / d);
        }
        if (steepest == std::numeric_limits<float>::lowest()) return kNothing;
        bound = std::min(bound, steepest);
    }
    // The dome is clipped on the height of its points. Its flat triangles lie inside the unit sphere,
    // so below the horizon a point's height is at or above the sine of its direction's elevation:
    // what a bound at or under 0 clips is lower still.
    return std::min(0.0f, bound / std::sqrt(1.0f + bound * bound));
}

}  // namespace engine
