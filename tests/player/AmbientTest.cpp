// The scene's small effects: under-water fog, flickering lights, scrolling textures.

#include <gtest/gtest.h>

#include "core/RunFrames.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/HeightFogEffect.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "player/FogControl.h"
#include "player/Lightflicker.h"
#include "player/textureOffset.h"

namespace {

// Gives each test a reset frame loop and the same random seed, so the flicker test draws from a
// repeatable sequence. Tests build their own objects and advance time only through Run().
class AmbientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        engine::Random::InitState(3);
    }
    void TearDown() override { engine::FrameLoop::Reset(); }
    static void Run(int frames) { stagmire_test::RunFrames(frames); }
};

TEST_F(AmbientTest, FogComesOnAtTheSurfaceHeightAndGoesAboveIt) {
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->AddComponent<engine::Camera>();
    auto* fog = cam->AddComponent<engine::HeightFogEffect>();
    fog->height = 5.0f;
    fog->fogColor.a = 0.7f;
    cam->transform()->SetPosition({0.0f, 6.0f, 0.0f});
    cam->AddComponent<FogControl>();
    // Read without running a frame: adding the component is enough to replace the 0.7 set above.
    EXPECT_EQ(fog->fogColor.a, 0.0f);  // above the surface when it starts: no fog

    cam->transform()->SetPosition({0.0f, 5.0f, 0.0f});  // exactly at the surface counts as under
    Run(1);
    EXPECT_TRUE(fog->enabled());
    // Under the surface the alpha goes to 1, not back to the 0.7 it had before.
    EXPECT_FLOAT_EQ(fog->fogColor.a, 1.0f);

    cam->transform()->SetPosition({0.0f, 5.01f, 0.0f});
    Run(1);
    EXPECT_FLOAT_EQ(fog->fogColor.a, 0.0f);
    // Above the surface the effect is switched off as well as made transparent, and going under
    // must enable it again, as checked before.
    EXPECT_FALSE(fog->enabled());
}

TEST_F(AmbientTest, LightsFlickerWithinTheirBoundsAndOutOfStep) {
    auto light = [](float min, float max) {
        engine::GameObject* go = engine::GameObject::Create("Lamp");
        go->AddComponent<engine::Light>()->type = engine::Light::Type::Point;
        auto* f = go->AddComponent<Lightflicker>();
        f->minFlickerIntensity = min;
        f->maxFlickerIntensity = max;
        return go->GetComponent<engine::Light>();
    };
    // Equal bounds leave no range to flicker in, so this lamp must hold 1.3 on each frame.
    engine::Light* steady = light(1.3f, 1.3f);
    engine::Light* a = light(0.5f, 2.5f);
    engine::Light* b = light(0.5f, 2.5f);
    // The starting values lie outside the allowed range on the far side, so the first frame
    // replaces both extremes.
    float lowest = 10.0f, highest = 0.0f, apart = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Run(1);
        EXPECT_FLOAT_EQ(steady->intensity, 1.3f);
        lowest = std::min(lowest, a->intensity);
        highest = std::max(highest, a->intensity);
        // Both lamps have the same bounds, so a gap between them in the same frame shows that they
        // don't share one flicker value.
        apart = std::max(apart, std::abs(a->intensity - b->intensity));
    }
    EXPECT_GE(lowest, 0.5f);
    EXPECT_LE(highest, 2.5f);
    EXPECT_GT(highest - lowest, 0.2f);
    EXPECT_GT(apart, 0.05f);
}

TEST_F(AmbientTest, TextureScrollsWithGameTimeOnItsOwnMaterialCopy) {
    engine::GameObject* water = engine::GameObject::Create("Water");
    auto shared = engine::Material::Create("Unlit");
    auto* renderer = water->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    water->AddComponent<textureOffset>();
    Run(600);
    // 600 frames make 10 seconds of game time. The offsets below depend on it: 5 in 10 seconds is
    // half a texture per second on each axis.
    ASSERT_NEAR(engine::Time::time(), 10.0, 1e-6);
    const engine::Vec2 offset = renderer->material()->mainTextureOffset();
    EXPECT_NEAR(offset.x, 5.0f, 0.01f);
    EXPECT_NEAR(offset.y, 5.0f, 0.01f);
    // The scroll must not reach the shared material, or everything else drawn with it would move
    // too.
    EXPECT_EQ(shared->mainTextureOffset(), engine::Vec2(0.0f));
}

}  // namespace
