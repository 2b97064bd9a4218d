/*
 * Builds a MapData from formulas and fixed seeds, so the same arguments give the same map from run
 * to run. Heights are written first, because the scatter then asks GroundHeight where each prop
 * stands. The hunting ground exists twice, as a record and as a blend in the height loop, and both
 * must keep the numbers 18, 20 and 2.
 */
#pragma once
// A small map built in code for model and map-visual tests: rolling noise hills around a flat
// hunting ground, a pond, and a scatter of every scenery kind. Independent of content/maps.

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "platform/math/Perlin.h"
#include "scenes/maps/MapData.h"

namespace modeltest {

inline scenes::MapData SyntheticMap(float size = 160.0f, int resolution = 81, bool water = true) {
    scenes::MapData m;
    m.name = "Test";
    m.sceneName = "Map_Test";
    m.size = size;
    m.resolution = resolution;
    m.seed = 3;
    engine::Heightfield& h = m.terrain;
    h.width = h.depth = resolution;
    // 81 points over 160 units leave 80 gaps of 2 units. A resolution of 1 would divide by zero.
    h.cellSize = size / (resolution - 1);
    h.origin = engine::Vec3(-size * 0.5f, 0.0f, -size * 0.5f);
    h.heights.resize(static_cast<size_t>(resolution) * resolution);
    m.huntingGrounds.push_back({{0.0f, 0.0f}, 18.0f, 20.0f, 2.0f});
    for (int j = 0; j < resolution; ++j)
        for (int i = 0; i < resolution; ++i) {
            const float x = h.origin.x + i * h.cellSize, z = h.origin.z + j * h.cellSize;
            const float n = engine::Perlin::Fractal(x * 0.012f + 5.3f, z * 0.012f + 1.7f, 4);
            const float d = std::sqrt(x * x + z * z);
            // 0 up to 18 units from the centre, 0.5 at 28, 1 from 38 on: the middle stays at
            // height 2, above the water at 1.2.
            const float flat = std::clamp((d - 18.0f) / 20.0f, 0.0f, 1.0f);
            h.At(i, j) = 2.0f + (n * 16.0f - 2.0f) * flat;
        }
    m.hasWater = water;
    m.waterLevel = 1.2f;
    m.fogColor = {0.62f, 0.70f, 0.76f};
    m.fogDensity = 0.008f;
    m.sunDirection = glm::normalize(engine::Vec3(-0.4f, -0.8f, -0.35f));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-size * 0.48f, size * 0.48f), yaw(0.0f, 360.0f), sc(0.8f, 1.3f);
    const struct {
        const char* kind;
        int count;
    } rules[] = {{"pine", 120}, {"broadleaf", 50}, {"deadtree", 10}, {"bush", 80},
                 {"rock", 40},  {"reed", 30},      {"acacia", 10},   {"grass", 300}};
    for (const auto& r : rules)
        for (int i = 0; i < r.count; ++i) {
            const float x = u(rng), z = u(rng);
            // Skipped props use up two random draws, not four, so changing this test moves
            // everything placed afterwards.
            if (std::sqrt(x * x + z * z) < 24.0f && std::string(r.kind) != "grass") continue;
            scenes::ScatterInstance s;
            s.kind = r.kind;
            s.position = {x, m.GroundHeight(x, z), z};
            s.yaw = yaw(rng);
            s.scale = sc(rng);
            m.scenery.push_back(s);
        }
    return m;
}

}  // namespace modeltest
