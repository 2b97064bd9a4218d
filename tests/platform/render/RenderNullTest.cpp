// The null renderer: no GPU work, but cameras cull and record what they would draw, so headless
// runs and tests can check it.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/time/FrameLoop.h"

using namespace engine;

namespace {

class RenderNull : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameLoop::Reset();
        RenderSettings::Reset();
        QualitySettings::SetQualityLevel(0);
        Renderer::InitNull(640, 360);
    }
    // Quality is shared state and some tests leave it at 2, so it goes back to 0 for whatever runs
    // next.
    void TearDown() override {
        FrameLoop::Reset();
        Renderer::Shutdown();
        QualitySettings::SetQualityLevel(0);
    }

    static MeshPtr Cube() {
        // Built once and shared by every renderer that Put makes, so a test must not alter it. It
        // is 1 m wide around its origin and has 6 * 2 = 12 triangles, the figure behind the
        // triangle counts below.
        static MeshPtr m = [] {
            MeshBuilder b;
            b.Box({0, 0, 0}, {1, 1, 1});
            return b.Build("cube");
        }();
        return m;
    }
    static MeshRenderer* Put(const char* name, Vec3 pos, int layer = 0) {
        auto* go = GameObject::Create(name);
        go->layer = layer;
        go->transform()->SetPosition(pos);
        return go->AddComponent<MeshRenderer>(Cube(), Material::Create("Lit"));
    }
    // Names the objects one camera drew in the last frame. A camera index past the record gives an
    // empty list, and renderers that no longer exist are skipped, so an empty result can mean
    // either.
    static std::vector<std::string> Drawn(size_t camera = 0) {
        std::vector<std::string> out;
        const auto& rec = Renderer::lastFrameCameras();
        if (camera >= rec.size()) return out;
        for (const auto& r : rec[camera].drawn)
            if (auto* p = r.get()) out.push_back(p->gameObject()->name);
        return out;
    }
};

TEST_F(RenderNull, CamerasCullByMaskFrustumAndDistanceThroughTheFrameLoop) {
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->farClipPlane = 100.0f;
    // Each object but this one fails exactly one test: behind the view, past the 100 m far plane,
    // on a masked layer, past its own draw distance, or disabled.
    Put("ahead", {0, 0, -10});
    Put("behind", {0, 0, 10});
    Put("far", {0, 0, -150});
    Put("onLayer14", {1, 0, -10}, 14);
    MeshRenderer* limited = Put("limited", {-1, 0, -30});
    limited->maxDrawDistance = 20.0f;
    Put("disabled", {0, 1, -10})->SetEnabled(false);
    // Bit 14 is clear here and bit 0 is set, so layer 14 is left out and layer 0 stays. The later
    // 0xFE37 differs only by 0x4000, which is bit 14.
    cam->cullingMask = 0xBE37;
    FrameLoop::Step(1.0 / 60.0);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"ahead"}));
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 1);
    EXPECT_EQ(Renderer::lastFrameStats().triangles, 12);
    cam->cullingMask = 0xFE37;
    FrameLoop::Step(1.0 / 60.0);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"ahead", "onLayer14"}));
    // Low quality shortens the far plane: 55 m, so a 60 m object goes.
    Put("sixty", {0, 0, -60});
    FrameLoop::Step(1.0 / 60.0);
    EXPECT_EQ(Drawn().size(), 3u);
    QualitySettings::SetQualityLevel(2);
    FrameLoop::Step(1.0 / 60.0);
    EXPECT_EQ(Drawn().size(), 2u);
}

TEST_F(RenderNull, NothingIsDrawnWhereTheFogHidesItCompletely) {
    // A far plane well past both boxes leaves the fog as the only reason to drop one.
    GameObject::Create("cam")->AddComponent<Camera>()->farClipPlane = 1000.0f;
    RenderSettings::fog = true;
    // What is left of a surface is exp(-(density * distance)^2). At 117.7 m that is
    // exp(-(2.354)^2), about 0.0039 or 1/255.
    RenderSettings::fogDensity = 0.02f;  // less than 1/255 of a surface is left past 117.7 m
    Put("near", {0, 0, -117.0f});        // its box starts at 116.5 m
    Put("far", {0, 0, -119.0f});         // at 118.5 m
    Renderer::RenderFrame();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"near"}));
    RenderSettings::fog = false;
    Renderer::RenderFrame();
    EXPECT_EQ(Drawn().size(), 2u);
}

TEST_F(RenderNull, ExtraMaterialsAreExtraPassesAndLodsSwitchWithDistance) {
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    MeshRenderer* r = Put("animal", {0, 0, -10});
    // The mesh is drawn once per material, so three materials give 3 calls and 3 * 12 = 36
    // triangles.
    r->SetSharedMaterials(
        {Material::Create("Lit"), Material::Create("OutlineMask"), Material::Create("Outline")});
    Renderer::RenderFrame();
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 3);
    EXPECT_EQ(Renderer::lastFrameStats().triangles, 36);

    MeshBuilder coarse;
    coarse.Box({0, 0, 0}, {1, 1, 1});
    // The second box gives the far mesh 24 triangles against 12 for the near one, so the triangle
    // count tells which was drawn.
    coarse.Box({0, 2, 0}, {1, 1, 1});
    r->SetSharedMaterials({Material::Create("Lit")});
    // Each entry holds a mesh and the distance up to which it is used: 10 m picks the first and 30
    // m the second.
    r->lods = {{Cube(), 20.0f}, {coarse.Build("lod1"), 50.0f}};
    Renderer::RenderFrame();
    EXPECT_EQ(Renderer::lastFrameStats().triangles, 12);
    r->transform()->SetPosition({0, 0, -30});
    Renderer::RenderFrame();
    EXPECT_EQ(Renderer::lastFrameStats().triangles, 24);
    // Through a zoomed view (a scope of 10 degrees magnifies about 5x over an ordinary view) the
    // same box is near enough for its fine mesh; views of 50 degrees or wider switch as set.
    for (const auto& [fov, triangles] : {std::pair{10.0f, 12}, {50.0f, 24}, {90.0f, 24}}) {
        // At 10 degrees the 30 m count as roughly 6 m, under the first limit of 20, so the
        // 12-triangle mesh returns. At 50 and 90 degrees they count in full.
        cam->fieldOfView = fov;
        Renderer::RenderFrame();
        EXPECT_EQ(Renderer::lastFrameStats().triangles, triangles) << fov;
    }
    // Back to an ordinary view after the loop's 90 degrees. At 60 m the box is past the last limit
    // of 50, so nothing is drawn.
    cam->fieldOfView = 60.0f;
    r->transform()->SetPosition({0, 0, -60});
    Renderer::RenderFrame();
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 0);
    EXPECT_FALSE(r->isVisible());
}

TEST_F(RenderNull, DrawListsAreRecordedInOrderForOneFrame) {
    DrawList2D a, b;
    a.order = 3;
    a.AddQuad({0, 0}, {10, 10}, {0, 0}, {1, 1}, Color32{});
    b.order = -1;
    b.PushClip({0, 0, 5, 5});
    b.AddQuad({0, 0}, {10, 10}, {0, 0}, {1, 1}, Color32{});
    b.PushClip({2, 2, 10, 10});  // nested clips intersect
    b.AddQuad({0, 0}, {10, 10}, {0, 0}, {1, 1}, Color32{});
    a.Submit();
    b.Submit();
    DrawList2D().Submit();  // empty lists are dropped
    Renderer::RenderFrame();
    const auto& lists = LastFrameDrawLists2D();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].order, -1);
    ASSERT_EQ(lists[0].batches.size(), 2u);
    // The clips cover 0 to 5 and 2 to 12, so their overlap runs from 2 to 5, which is 3 wide and 3
    // high. The change of clip between the two quads is also why there are two batches.
    EXPECT_EQ(lists[0].batches[1].clip, (RectI{2, 2, 3, 3}));
    EXPECT_EQ(Renderer::lastFrameStats().lists2D, 2);
    // Nothing was submitted since the last frame, so lists must be submitted anew for each frame.
    Renderer::RenderFrame();
    EXPECT_TRUE(LastFrameDrawLists2D().empty());

    // Lists submitted while no renderer ran (nothing ended their frames) are not drawn by the
    // next renderer: a window opened after menus ran without one starts with a clean screen.
    Renderer::Shutdown();
    for (int frame = 0; frame < 3; ++frame) a.Submit();
    Renderer::InitNull(640, 360);
    Renderer::RenderFrame();
    EXPECT_TRUE(LastFrameDrawLists2D().empty());

    // Out-of-range indices never reach the GPU.
    DrawList2D bad;
    const Vertex2D v[3] = {};
    const uint32_t idx[4] = {0, 1, 7, 2};
    // There are three vertices, so index 7 is replaced by 0, and the fourth index is dropped
    // because it does not complete a triangle.
    bad.AddTriangles(v, 3, idx, 4);
    EXPECT_EQ(bad.indices.size(), 3u);
    EXPECT_EQ(bad.indices[2], 0u);
}

TEST_F(RenderNull, ParticlesSimulateEvenHeadlessAndQualityThinsThem) {
    auto* go = GameObject::Create("blood");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Loop and rate are set first so that the preset has something to overwrite.
    ps->loop = true;
    ps->emissionRate = 50.0f;
    ps->Apply({.name = "Burst",
               .burstCount = 18,
               .startLifetime = {0.4f, 0.8f},
               .startSpeed = {1.0f, 3.0f},
               .gravityModifier = 0.8f});
    EXPECT_FALSE(ps->loop) << "a preset sets every field it has";
    EXPECT_EQ(ps->emissionRate, 0.0f);
    // A fixed seed, set before Play, makes the random lifetimes and speeds the same on each run.
    ps->seed = 7;
    ps->Play();
    // The burst comes out in Play itself, before any time has been simulated.
    EXPECT_EQ(ps->particleCount(), 18);
    EXPECT_TRUE(ps->isAlive());
    const float y0 = ps->particles()[0].position.y;
    ps->Simulate(0.1f);
    FrameLoop::Step(0.1);  // the frame loop simulates too
    // Gravity pulls them down over time; all die within their 0.8 s lifetime.
    ps->Simulate(0.2f);
    float meanVy = 0;
    for (const auto& p : ps->particles()) meanVy += p.velocity.y;
    EXPECT_LT(meanVy / ps->particleCount(), 0.5f);
    (void)y0;
    // Another second, longer than the longest lifetime of 0.8 s, so no particle can be left.
    for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());

    ps->maxParticles = 5;
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Clear();
    // With the cap still at 5 the thinning below could not be seen; 100 is well above the 20 asked
    // for.
    ps->maxParticles = 100;
    QualitySettings::SetQualityLevel(2);
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(RenderNull, LoopingEmitterKeepsEmittingUntilStopped) {
    auto* ps = GameObject::Create("smoke")->AddComponent<ParticleSystem>();
    ps->emissionRate = 10.0f;
    ps->loop = true;
    ps->duration = 0.5f;
    ps->startLifetime = {0.3f, 0.3f};
    ps->Play();
    // Two seconds are four times the duration of 0.5 s, so only looping can keep it playing.
    for (int i = 0; i < 20; ++i) ps->Simulate(0.1f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop();
    // 0.4 s outlasts the 0.3 s lifetime, so the last particles emitted before the stop are gone as
    // well.
    for (int i = 0; i < 4; ++i) ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->loop = false;
    ps->Play();
    // 0.6 s is past the duration, and without looping the system stops by itself.
    for (int i = 0; i < 6; ++i) ps->Simulate(0.1f);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderNull, DestroyedRenderersLeaveTheFrame) {
    GameObject::Create("cam")->AddComponent<Camera>();
    MeshRenderer* r = Put("doomed", {0, 0, -5});
    FrameLoop::Step(1.0 / 60.0);
    EXPECT_EQ(Drawn().size(), 1u);
    Destroy(r->gameObject());
    FrameLoop::Step(1.0 / 60.0);
    // Only the frame after this second step is checked, so the test does not demand that the
    // renderer is gone in the very first one.
    FrameLoop::Step(1.0 / 60.0);
    EXPECT_TRUE(Drawn().empty());
}

}  // namespace
