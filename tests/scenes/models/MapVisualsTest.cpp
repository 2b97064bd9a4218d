/*
 * Checks the drawable side of a map: AddMapVisuals turns a synthetic map into terrain chunks,
 * water and scenery under a root object, and sets the scene's sky, fog and sun. The tests read its
 * returned counts, the triangles and instances of frames drawn by a null renderer, or the chunk
 * meshes themselves. For the meshes, EdgeOf reduces the border of a chunk to an EdgeLine, and
 * EdgeLine::At reads heights between its vertices so that borders of different detail can be
 * compared. Render and quality settings are global, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "SyntheticMap.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/time/FrameLoop.h"
#include "scenes/maps/MapVisuals.h"

using namespace engine;

namespace {

class MapVisualsTest : public ::testing::Test {
  protected:
    // RenderSettings and QualitySettings are static, so values from an earlier test would leak
    // into the counts here. Level 0 is the detailed end of the scale: the quality test below
    // expects level 2 to draw less.
    void SetUp() override {
        FrameLoop::Reset();
        RenderSettings::Reset();
        QualitySettings::SetQualityLevel(0);
        Renderer::InitNull(1280, 720);
    }
    // The quality test leaves level 2 behind; setting 0 again keeps it from the tests that run
    // later in the same process.
    void TearDown() override {
        FrameLoop::Reset();
        Renderer::Shutdown();
        QualitySettings::SetQualityLevel(0);
    }
};

TEST_F(MapVisualsTest, ChunksSceneryWaterAndTheLookOfTheMap) {
    // 81 samples a side give 80 cells, cut into three chunks a side. The ground then takes 12800
    // triangles and the skirts 1920, which makes 14720 at full detail.
    const scenes::MapData map = modeltest::SyntheticMap(160.0f, 81);
    GameObject* root = GameObject::Create("Map");
    const scenes::MapVisualsStats s = scenes::AddMapVisuals(map, *root);
    EXPECT_EQ(s.terrainChunks, 9);  // 80 cells a side in chunks of 32
    // 80 x 80 cells, two triangles each, and skirts of two triangles per edge cell of each chunk
    // (chunks of 32, 32 and 16 cells a side).
    EXPECT_EQ(s.fullDetailTriangles, 80 * 80 * 2 + 4 * (3 * 80 + 3 * 80));
    EXPECT_GT(s.waterTriangles, 0);
    EXPECT_EQ(s.sceneryInstances, static_cast<int>(map.scenery.size()));
    EXPECT_TRUE(root->transform()->Find("Visuals/Terrain"));
    EXPECT_FALSE(root->transform()->Find("Terrain"));  // the map's own collider objects keep the name
    EXPECT_TRUE(RenderSettings::skybox);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, map.fogDensity);
    ASSERT_TRUE(RenderSettings::ActiveSun());
    // The dot product of two unit vectors is 1 only when they point the same way, so this compares
    // the directions without comparing components.
    EXPECT_NEAR(glm::dot(RenderSettings::ActiveSun()->direction(), map.sunDirection), 1.0f, 1e-4f);
}

TEST_F(MapVisualsTest, DistantTerrainAndSceneryCostLessAndQualityCutsMore) {
    const scenes::MapData map = modeltest::SyntheticMap(256.0f, 129);
    GameObject* root = GameObject::Create("Map");
    const scenes::MapVisualsStats s = scenes::AddMapVisuals(map, *root);
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->farClipPlane = 800.0f;
    cam->transform()->SetPosition({0, map.GroundHeight(0, 100) + 2.0f, 100.0f});
    cam->transform()->LookAt({0, 0, 0});
    Renderer::RenderFrame();
    const RenderStats high = Renderer::lastFrameStats();
    // Levels of detail: far less than the whole terrain at full detail although most is in view.
    EXPECT_LT(high.triangles, s.fullDetailTriangles);
    EXPECT_GT(high.instances, 0);
    // Camera and scene stay as they were, so the quality level alone accounts for the difference
    // between the two frames.
    QualitySettings::SetQualityLevel(2);
    Renderer::RenderFrame();
    const RenderStats low = Renderer::lastFrameStats();
    EXPECT_LT(low.triangles, high.triangles * 0.8);
    EXPECT_LT(low.instances, high.instances);
}

// One edge line of a chunk's mesh: along the edge, the height of the surface (the highest vertex at
// each place) and of its skirt's foot (the shallowest of the others, where two skirts meet).
struct EdgeLine {
    // Both maps are keyed by the position along the edge and get the same keys from EdgeOf.
    std::map<float, float> top, foot;
    // Interpolates linearly between the two neighbouring vertices and holds the end heights
    // outside the line. With heights 1 at 0 and 3 at 4, u = 1 gives 1 + 2 * 1 / 4 = 1.5. The line
    // must hold at least one point, since an empty one has no last entry to fall back on.
    static float At(const std::map<float, float>& line, float u) {
        auto hi = line.lower_bound(u);
        if (hi == line.end()) return std::prev(hi)->second;
        if (hi->first == u || hi == line.begin()) return hi->second;
        auto lo = std::prev(hi);
        return lo->second + (hi->second - lo->second) * (u - lo->first) / (hi->first - lo->first);
    }
};

// With alongZ the edge lies at x = at and runs along z; otherwise the two axes swap.
EdgeLine EdgeOf(const Mesh& mesh, bool alongZ, float at) {
    EdgeLine e;
    std::map<float, std::vector<float>> heights;
    for (const Vec3& p : mesh.positions())
        if (std::fabs((alongZ ? p.x : p.z) - at) < 1e-3f) heights[alongZ ? p.z : p.x].push_back(p.y);
    // Sorted heights of 1, 3 and 5 at one place give top 5 and foot 3. A place with a single
    // vertex has no skirt there, and its foot equals its top.
    for (auto& [u, ys] : heights) {
        std::sort(ys.begin(), ys.end());
        e.top[u] = ys.back();
        e.foot[u] = ys.size() > 1 ? ys[ys.size() - 2] : ys.back();
    }
    return e;
}

TEST_F(MapVisualsTest, SkirtsCloseTheCrackBetweenNeighboursAtAnyTwoLevels) {
    const scenes::MapData map = modeltest::SyntheticMap(256.0f, 129);
    GameObject* root = GameObject::Create("Map");
    scenes::AddMapVisuals(map, *root);
    struct Chunk {
        // The extents come from the bounds of the mesh itself, in the same coordinates as the
        // vertices EdgeOf compares with them.
        const MeshRenderer* r;
        float x0, x1, z0, z1;
    };
    std::vector<Chunk> chunks;
    for (Transform* t : root->transform()->Find("Visuals/Terrain")->children()) {
        const auto* r = t->gameObject()->GetComponent<MeshRenderer>();
        ASSERT_TRUE(r);
        const Aabb b = r->lods[0].mesh->bounds();
        chunks.push_back({r, b.min.x, b.max.x, b.min.z, b.max.z});
    }
    ASSERT_EQ(chunks.size(), 16u);
    const float cell = map.terrain.cellSize;
    int edges = 0;
    for (const Chunk& a : chunks)
        for (const Chunk& b : chunks) {
            // b to the +X or the +Z side of a.
            const bool alongZ = std::fabs(a.x1 - b.x0) < 1e-3f && std::fabs(a.z0 - b.z0) < 1e-3f;
            // Only the neighbour on the positive side counts, so a pair is visited once. A chunk
            // never matches itself, and a diagonal one fails the test of the shared start.
            const bool alongX = std::fabs(a.z1 - b.z0) < 1e-3f && std::fabs(a.x0 - b.x0) < 1e-3f;
            if (!alongZ && !alongX) continue;
            ++edges;
            const float at = alongZ ? a.x1 : a.z1, from = alongZ ? a.z0 : a.x0, to = alongZ ? a.z1 : a.x1;
            for (const MeshLod& la : a.r->lods)
                for (const MeshLod& lb : b.r->lods) {
                    const EdgeLine ea = EdgeOf(*la.mesh, alongZ, at), eb = EdgeOf(*lb.mesh, alongZ, at);
                    // Half-cell steps also test places between vertices, where a coarse edge cuts
                    // across a finer one. The small margin keeps rounding from dropping the last
                    // point.
                    for (float u = from; u <= to + 1e-3f; u += cell * 0.5f) {
                        const float ta = EdgeLine::At(ea.top, u), tb = EdgeLine::At(eb.top, u);
                        // The crack is closed by the skirt of the higher side, which has to reach
                        // down to the lower surface. With tops at 5 and 4.6, the foot under the 5
                        // must be below 4.6001.
                        const float foot = ta > tb ? EdgeLine::At(ea.foot, u) : EdgeLine::At(eb.foot, u);
                        ASSERT_LT(foot, std::min(ta, tb) + 1e-4f)
                            << "edge at " << at << ", " << u << " levels of " << la.mesh->triangleCount()
                            << " / " << lb.mesh->triangleCount() << " triangles";
                    }
                }
        }
    // 128 cells in chunks of 32 make a 4 by 4 grid: 3 shared edges in each of 4 rows and as many
    // in the columns, 12 + 12. The count also proves that the loops above compared something.
    EXPECT_EQ(edges, 24);
}

}  // namespace
