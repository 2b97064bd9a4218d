#pragma once
// A regular grid of terrain heights, shared by the terrain collider, the navigation mesh builder
// and the terrain renderer. Sample (i, j) stands at origin + (i * cellSize, height, j * cellSize).

#include <vector>

#include "platform/math/MathTypes.h"

namespace engine {

struct Heightfield {
    int width = 0;               // samples along X [>= 2]
    int depth = 0;               // samples along Z [>= 2]
    float cellSize = 1.0f;       // metres between samples [> 0]
    Vec3 origin{0.0f};           // world position of sample (0, 0) at height 0
    std::vector<float> heights;  // width * depth, row by row along X; metres above origin.y

    float At(int i, int j) const { return heights[static_cast<size_t>(j) * width + i]; }
    float& At(int i, int j) { return heights[static_cast<size_t>(j) * width + i]; }
    float SizeX() const { return (width - 1) * cellSize; }
    float SizeZ() const { return (depth - 1) * cellSize; }
    bool Contains(float x, float z) const;
    // Bilinear height at a world position (clamped to the edges), in world units.
    float HeightAt(float x, float z) const;
    // Height of the triangulated surface that physics and navigation use: each cell is split along
    // the diagonal from sample (i + 1, j) to (i, j + 1). Clamped to the edges.
    float TriangleHeightAt(float x, float z) const;
    // Unit surface normal at a world position (+Y facing).
    Vec3 NormalAt(float x, float z) const;
    float MinHeight() const;
    float MaxHeight() const;
};

}  // namespace engine
