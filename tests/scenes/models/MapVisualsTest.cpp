#include <gtest/gtest.h>

#include "SyntheticMap.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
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
    void SetUp() override {
        FrameLoop::Reset();
        RenderSettings::Reset();
        QualitySettings::SetQualityLevel(0);
        Renderer::InitNull(1280, 720);
    }
    void TearDown() override {
        FrameLoop::Reset();
        Renderer::Shutdown();
        QualitySettings::SetQualityLevel(0);
    }
};

TEST_F(MapVisualsTest, ChunksSceneryWaterAndTheLookOfTheMap) {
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
    QualitySettings::SetQualityLevel(2);
    Renderer::RenderFrame();
    const RenderStats low = Renderer::lastFrameStats();
    EXPECT_LT(low.triangles, high.triangles * 0.8);
    EXPECT_LT(low.instances, high.instances);
}

}  // namespace
