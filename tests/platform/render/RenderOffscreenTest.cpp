#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderTestSupport.h"
#include "platform/object/Layers.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/ImageIO.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"

using namespace engine;
using namespace rendertest;

namespace {

using RenderOffscreen = GLRenderTest;

const Color32 kBlue{0, 0, 255, 255};
const Color32 kRed{255, 0, 0, 255};

TEST_F(RenderOffscreen, KnownSceneMatchesExpectedPixels) {
    MakeCamera();
    // 2 m wide at 5 m with a 60 degree vertical view: the box covers the middle third in height.
    MakeBox({0, 0, -5}, {2, 2, 0.5f}, Unlit(Color(1, 0, 0)));
    const Image img = Frame();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2, kRed));
    EXPECT_TRUE(PixelNear(img, 2, 2, kBlue));
    EXPECT_TRUE(PixelNear(img, kWidth - 3, kHeight - 3, kBlue));
    // Edge of the box: half height of the view at 5 m is 5 * tan(30) = 2.89 m, the box's 1 m
    // half height is 0.346 of it, so rows 32 +/- 11 are red and row 32 - 14 is not.
    EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2 - 9, kRed));
    EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2 - 14, kBlue));
    const RenderStats& s = Renderer::lastFrameStats();
    EXPECT_EQ(s.cameras, 1);
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.triangles, 12);
}

TEST_F(RenderOffscreen, CullingMaskThatExcludesALayerRemovesItsObject) {
    Camera* cam = MakeCamera();
    MakeBox({0, 0, -5}, {2, 2, 0.5f}, Unlit(Color(1, 0, 0)), 14);
    MakeBox({1.5f, 0, -5}, {0.6f, 0.6f, 0.5f}, Unlit(Color(0, 1, 0)), 0);
    const Image with = Frame();
    EXPECT_TRUE(PixelNear(with, kWidth / 2, kHeight / 2, kRed));
    cam->cullingMask = 0xBE37;  // the thermal view's mask: no layer 14
    const Image without = Frame();
    EXPECT_TRUE(PixelNear(without, kWidth / 2, kHeight / 2, kBlue));
    // The object on layer 0 stays.
    const Vec3 green = cam->WorldToScreenPoint({1.5f, 0, -5});
    EXPECT_TRUE(PixelNear(without, static_cast<int>(green.x), kHeight - 1 - static_cast<int>(green.y),
                          Color32{0, 255, 0, 255}));
}

TEST_F(RenderOffscreen, CamerasDrawInDepthOrderAndDepthClearDrawsOver) {
    Camera* back = MakeCamera({0, 0, 0}, Color(0, 0, 1));
    back->depth = 0;
    back->cullingMask = Layers::Bit(0);
    MakeBox({0, 0, -5}, {2, 2, 0.5f}, Unlit(Color(1, 0, 0)), 0);
    Camera* front = MakeCamera({0, 0, 0}, Color(0, 1, 0));
    front->depth = 1;
    front->clearFlags = Camera::ClearFlags::Depth;
    front->cullingMask = Layers::Bit(3);
    front->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half only
    MakeBox({0, 0, -2}, {0.4f, 0.4f, 0.4f}, Unlit(Color(1, 1, 0)), 3);
    const Image img = Frame();
    // Left half: only the back camera (red box on blue).
    EXPECT_TRUE(PixelNear(img, 2, kHeight / 2, kBlue));
    EXPECT_TRUE(PixelNear(img, kWidth / 2 - 4, kHeight / 2, kRed));
    // Right half: the front camera draws its yellow box over the back camera's picture.
    EXPECT_TRUE(PixelNear(img, kWidth * 3 / 4, kHeight / 2, Color32{255, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(img, kWidth - 2, 2, kBlue));
    EXPECT_EQ(Renderer::lastFrameStats().cameras, 2);
}

TEST_F(RenderOffscreen, SunLightsFacesTowardsItAndFogTintsDistance) {
    MakeCamera({0, 0, 0}, Color(0, 0, 0));
    auto* sunGo = GameObject::Create("Sun");
    auto* sun = sunGo->AddComponent<Light>();
    sun->color = Color(1, 1, 1);
    sun->intensity = 1.0f;
    sunGo->transform()->SetForward({0, 0, -1});  // light travels away from the camera: lights the box front
    RenderSettings::ambientSkyColor = Color(0, 0, 0);
    RenderSettings::ambientGroundColor = Color(0, 0, 0);
    auto lit = Material::Create("Lit");
    lit->SetColor(Color(0.5f, 0.5f, 0.5f));
    MakeBox({0, 0, -5}, {2, 2, 0.5f}, lit);
    Image img = Frame();
    EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2, Color32{128, 128, 128, 255}));
    sun->intensity = 0.5f;  // changed at run time
    img = Frame();
    EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2, Color32{64, 64, 64, 255}));
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(1, 1, 1);
    RenderSettings::fogDensity = 0.2f;  // exp(-(0.2 * 4.75)^2) = 0.406 of the surface survives
    img = Frame();
    const Color32 c = img.Get(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(c.r, 64 * 0.406 + 255 * 0.594, 10);
}

// Without a texture the lit colour is made per vertex, with one per pixel: a white texture must not
// change it, with sun, ambient, emission and fog all taking part.
TEST_F(RenderOffscreen, LitColourIsTheSameWithAndWithoutAWhiteTexture) {
    MakeCamera({0, 0, 0}, Color(0, 0, 0));
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->color = Color(1.0f, 0.9f, 0.7f);
    sun->intensity = 0.8f;
    sun->transform()->SetForward(glm::normalize(Vec3(0.3f, -0.5f, -1.0f)));
    RenderSettings::ambientSkyColor = Color(0.2f, 0.25f, 0.3f);
    RenderSettings::ambientGroundColor = Color(0.1f, 0.08f, 0.05f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.6f, 0.7f, 0.8f);
    RenderSettings::fogDensity = 0.12f;
    auto white = std::make_shared<Image>(1, 1);
    white->Set(0, 0, {255, 255, 255, 255});
    auto plain = Material::Create("Lit");
    auto textured = Material::Create("Lit");
    for (const MaterialPtr& m : {plain, textured}) {
        m->SetColor(Color(0.7f, 0.4f, 0.3f));
        m->SetColor("_EmissionColor", Color(0.1f, 0.05f, 0.0f));
    }
    textured->SetMainTexture(white);
    MakeBox({-1.2f, 0, -5}, {2, 2, 0.5f}, plain);
    MakeBox({1.2f, 0, -5}, {2, 2, 0.5f}, textured);
    const Image img = Frame();
    const Color32 a = img.Get(kWidth / 2 - 14, kHeight / 2), b = img.Get(kWidth / 2 + 14, kHeight / 2);
    EXPECT_TRUE(PixelNear(img, kWidth / 2 - 14, kHeight / 2, b, 2))
        << "textured " << int(b.r) << "," << int(b.g) << "," << int(b.b);
    EXPECT_GT(a.r, a.b);  // the surface, not the fog or the background
    RenderSettings::fog = false;
}

TEST_F(RenderOffscreen, DrawListsAreDrawnOverTheSceneInsideTheirClip) {
    MakeCamera();
    DrawList2D under;
    under.order = 0;
    under.AddQuad({0, 0}, {48, 64}, {0, 0}, {1, 1}, Color32{255, 0, 0, 255});
    DrawList2D over;
    over.order = 5;
    over.PushClip({0, 0, 24, 64});
    over.AddQuad({0, 0}, {96, 64}, {0, 0}, {1, 1}, Color32{0, 255, 0, 255});
    auto tex = std::make_shared<Image>(2, 1);
    tex->Set(0, 0, {255, 255, 255, 255});
    tex->Set(1, 0, {0, 0, 0, 255});
    over.PopClip();
    over.SetTexture(tex, false);
    over.AddQuad({60, 0}, {96, 10}, {0, 0}, {1, 1}, Color32{255, 255, 255, 255});
    over.Submit();  // submitted first, drawn last: order decides
    under.Submit();
    const Image img = Frame();
    EXPECT_TRUE(PixelNear(img, 10, 30, Color32{0, 255, 0, 255}));     // clip of the green list
    EXPECT_TRUE(PixelNear(img, 36, 30, kRed));                        // red list outside the clip
    EXPECT_TRUE(PixelNear(img, 70, 30, kBlue));                       // the 3-D background
    EXPECT_TRUE(PixelNear(img, 64, 5, Color32{255, 255, 255, 255}));  // texel 0, top rows
    EXPECT_TRUE(PixelNear(img, 92, 5, Color32{0, 0, 0, 255}));        // texel 1
    ASSERT_EQ(LastFrameDrawLists2D().size(), 2u);
    EXPECT_EQ(LastFrameDrawLists2D()[0].order, 0);
    // A changed image is uploaded again.
    tex->Set(1, 0, {255, 0, 255, 255});
    ++tex->revision;
    over.Submit();
    const Image again = Frame();
    EXPECT_TRUE(PixelNear(again, 92, 5, Color32{255, 0, 255, 255}));
}

// Glyph atlases keep one byte a pixel: drawn, it is white with that alpha, tinted by the vertex colour.
TEST_F(RenderOffscreen, CoveragePictureDrawsAsTintedAlpha) {
    MakeCamera();
    auto tex = std::make_shared<Image>(Image::Coverage(2, 1));
    tex->Set(0, 0, {0, 0, 0, 255});  // only the alpha is kept
    EXPECT_EQ(tex->Get(0, 0).r, 255);
    DrawList2D list;
    list.SetTexture(tex, false);
    list.AddQuad({0, 0}, {96, 64}, {0, 0}, {1, 1}, Color32{0, 255, 0, 255});
    list.Submit();
    const Image img = Frame();
    EXPECT_TRUE(PixelNear(img, 10, 30, Color32{0, 255, 0, 255}));  // covered: the tint
    EXPECT_TRUE(PixelNear(img, 80, 30, kBlue));                    // uncovered: the scene behind
}

// A colour picture that is white throughout goes to the GPU as its alpha alone (as a coverage
// picture does): drawn, it is the tint where opaque and the scene where clear; a change that gives
// it colour is drawn in colour, and one back to white as alpha again.
TEST_F(RenderOffscreen, AWhitePictureDrawsAsTintedAlphaAndFollowsAChangeOfColour) {
    MakeCamera();
    auto tex = std::make_shared<Image>(2, 1, Color32{255, 255, 255, 0});
    tex->Set(0, 0, {255, 255, 255, 255});
    tex->revision = 1;
    auto draw = [&] {
        DrawList2D list;
        list.SetTexture(tex, false);
        list.AddQuad({0, 0}, {96, 64}, {0, 0}, {1, 1}, Color32{0, 255, 0, 255});
        list.Submit();
        return Frame();
    };
    Image img = draw();
    EXPECT_TRUE(PixelNear(img, 10, 30, Color32{0, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(img, 80, 30, kBlue));
    tex->Set(1, 0, {255, 0, 255, 255});  // magenta under a green tint: black
    ++tex->revision;
    img = draw();
    EXPECT_TRUE(PixelNear(img, 10, 30, Color32{0, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(img, 80, 30, Color32{0, 0, 0, 255}));
    tex->Set(1, 0, {255, 255, 255, 0});
    tex->Set(0, 0, {255, 255, 255, 0});
    ++tex->revision;
    img = draw();
    EXPECT_TRUE(PixelNear(img, 10, 30, kBlue));
    EXPECT_TRUE(PixelNear(img, 80, 30, kBlue));
}

// A picture that knows how it is made keeps its pixels only until the GPU has them, and is made
// again for a renderer that needs them once more.
TEST_F(RenderOffscreen, APictureThatCanBeMadeAgainLetsItsPixelsGoOnceUploaded) {
    MakeCamera();
    int made = 0;
    auto tex = std::make_shared<Image>();
    tex->remake = [&made](Image& out) {
        ++made;
        Image fresh(2, 1, {255, 0, 0, 255});
        fresh.Set(1, 0, {0, 255, 0, 255});
        out.width = fresh.width;
        out.height = fresh.height;
        out.rgba = std::move(fresh.rgba);
    };
    tex->remake(*tex);
    auto draw = [&] {
        DrawList2D list;
        list.SetTexture(tex, false);
        list.AddQuad({0, 0}, {96, 64}, {0, 0}, {1, 1}, Color32{255, 255, 255, 255});
        list.Submit();
        const Image img = Frame();
        EXPECT_TRUE(PixelNear(img, 10, 30, kRed));
        EXPECT_TRUE(PixelNear(img, 80, 30, Color32{0, 255, 0, 255}));
    };
    draw();
    EXPECT_TRUE(tex->rgba.empty());
    EXPECT_EQ(tex->width, 2);
    draw();  // the GPU copy serves
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(NewRenderer());
    MakeCamera();
    draw();  // a new renderer has no copy: made again
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(tex->rgba.empty());
}

// A mesh that knows how it is made holds no vertices once the GPU has them (a terrain chunk lets
// them go before its first draw), and is made again for a new renderer.
TEST_F(RenderOffscreen, AMeshThatCanBeMadeAgainKeepsNoVerticesAndIsMadeAgainForANewRenderer) {
    MakeCamera();
    int made = 0;
    auto build = [](Mesh& out) {
        MeshBuilder b;
        b.Box({0, 0, 0}, {2, 2, 0.5f});
        out = *b.Build("box");
    };
    MeshRenderer* box = MakeBox({0, 0, -5}, {2, 2, 0.5f}, Unlit(Color(1, 0, 0)));
    MeshPtr mesh = box->mesh;
    mesh->remake = [&made, build](Mesh& out) {
        ++made;
        build(out);
    };
    mesh->ReleaseData();
    EXPECT_FALSE(mesh->resident());
    EXPECT_TRUE(mesh->positions().empty());
    EXPECT_EQ(mesh->vertexCount(), 24);
    EXPECT_EQ(mesh->triangleCount(), 12);
    EXPECT_TRUE(mesh->bounds().valid);
    auto drawn = [&] {
        const Image img = Frame();
        EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2, kRed));
        EXPECT_EQ(Renderer::lastFrameStats().triangles, 12);
        EXPECT_FALSE(mesh->resident()) << "let go again after the upload";
    };
    drawn();
    EXPECT_EQ(made, 1);
    drawn();  // the GPU copy serves
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(NewRenderer());
    drawn();
    EXPECT_EQ(made, 2);

    // A change brings the data back for good: what `remake` makes is no longer this mesh.
    mesh->SetColors(std::vector<Color32>(24, Color32{0, 255, 0, 255}));
    EXPECT_EQ(made, 3);
    EXPECT_TRUE(mesh->resident());
    EXPECT_FALSE(mesh->remake);
    EXPECT_EQ(mesh->positions().size(), 24u);
    const Image img = Frame();
    EXPECT_FALSE(PixelNear(img, kWidth / 2, kHeight / 2, kBlue)) << "still drawn";
    EXPECT_TRUE(mesh->resident()) << "kept: nothing could make it again";
}

// A remake that no longer fits the counts it stood for leaves the mesh empty (not drawn) and
// says so, instead of drawing indices past its vertices.
TEST_F(RenderOffscreen, AMeshMadeAgainWithOtherCountsIsLeftEmptyAndNotDrawn) {
    MakeCamera();
    MeshRenderer* box = MakeBox({0, 0, -5}, {2, 2, 0.5f}, Unlit(Color(1, 0, 0)));
    MeshPtr mesh = box->mesh;
    mesh->remake = [](Mesh& out) {
        MeshBuilder b;
        b.Box({0, 0, 0}, {1, 1, 1});
        b.Box({1, 0, 0}, {1, 1, 1});
        out = *b.Build("two boxes");
    };
    mesh->ReleaseData();
    const Image img = Frame();
    EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2, kBlue));
    EXPECT_TRUE(mesh->resident());
    EXPECT_EQ(mesh->vertexCount(), 0);
    EXPECT_FALSE(mesh->remake);
    Frame();
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 0);
}

TEST_F(RenderOffscreen, LowQualityDrawsAtReducedResolutionButFillsTheScreen) {
    MakeCamera();
    MakeBox({0, 0, -5}, {2, 2, 0.5f}, Unlit(Color(1, 0, 0)));
    QualitySettings::SetQualityLevel(2);
    Renderer::scaleResolutionOnSoftware = true;
    const Image img = Frame();
    Renderer::scaleResolutionOnSoftware = false;
    EXPECT_EQ(img.width, kWidth);
    EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2, kRed));
    EXPECT_TRUE(PixelNear(img, 2, 2, kBlue));
    EXPECT_TRUE(PixelNear(img, kWidth - 2, kHeight - 2, kBlue));
}

// Straight in the window, and in the reduced-scale picture (which stays while the blur goes).
TEST_F(RenderOffscreen, MotionBlurKeepsPartOfThePreviousFrameUntilSwitchedOff) {
    struct Case {
        int quality;
        int blurTargets, afterTargets;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{1, 2, 1}}) {
        SCOPED_TRACE("quality " + std::to_string(c.quality));
        QualitySettings::SetQualityLevel(c.quality);
        Renderer::scaleResolutionOnSoftware = c.quality > 0;
        Camera* cam = MakeCamera();
        auto* blur = cam->gameObject()->AddComponent<MotionBlur>();
        blur->blurAmount = 0.5f;
        MeshRenderer* box = MakeBox({0, 0, -5}, {2, 2, 0.5f}, Unlit(Color(1, 0, 0)));
        Frame();
        box->gameObject()->SetActive(false);
        Image img = Frame();
        // Half of the red frame is still there, and half of that a frame later.
        EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2, Color32{128, 0, 128, 255}, 10));
        EXPECT_EQ(Renderer::lastFrameStats().offscreenTargets, c.blurTargets);
        img = Frame();
        EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2, Color32{64, 0, 191, 255}, 10));
        EXPECT_TRUE(PixelNear(img, 2, 2, kBlue));
        blur->SetEnabled(false);
        img = Frame();
        EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2, kBlue));
        EXPECT_EQ(Renderer::lastFrameStats().offscreenTargets, c.afterTargets);  // the kept picture goes
        // Switched on again it starts from this frame, not from the picture kept before.
        blur->SetEnabled(true);
        box->gameObject()->SetActive(true);
        img = Frame();
        EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2, kRed));
        Renderer::scaleResolutionOnSoftware = false;
        ResetWorld();
    }
}

TEST_F(RenderOffscreen, SkinnedVerticesFollowTheirBone) {
    MakeCamera();
    auto* root = GameObject::Create("Animal");
    auto* bone = GameObject::Create("Bone", root->transform());
    MeshBuilder b;
    b.bone = 0;
    b.Box({0, 0, -5}, {1, 1, 0.5f});
    auto* smr = root->AddComponent<SkinnedMeshRenderer>();
    smr->sharedMesh = b.Build("part");
    smr->bones = {Ref<Transform>(bone->transform())};
    smr->bindposes = {Mat4(1.0f)};
    smr->SetSharedMaterial(Unlit(Color(1, 0, 0)));
    Image img = Frame();
    EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2, kRed));
    bone->transform()->SetLocalPosition({2.0f, 0, 0});
    img = Frame();
    EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2, kBlue));
    EXPECT_EQ(smr->vertexCount(), 24);
}

TEST_F(RenderOffscreen, InstancesDrawInOneCallAndQualityThinsThem) {
    MakeCamera();
    MeshBuilder b;
    b.Box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* go = GameObject::Create("Bushes");
    auto* ir = go->AddComponent<InstancedMeshRenderer>();
    ir->mesh = b.Build("bush");
    std::vector<Mat4> m;
    for (int i = 0; i < 10; ++i) m.push_back(glm::translate(Mat4(1.0f), Vec3(-2.25f + i * 0.5f, 0, -6)));
    ir->SetInstances(m);
    ir->SetSharedMaterial(Unlit(Color(1, 0, 0)));
    Frame();
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 1);
    EXPECT_EQ(Renderer::lastFrameStats().instances, 10);
    EXPECT_EQ(Renderer::lastFrameStats().triangles, 120);
    QualitySettings::SetQualityLevel(2);
    Frame();
    EXPECT_EQ(Renderer::lastFrameStats().instances, 3);
}

// Twelve tinted boxes round the camera, 30 degrees apart: a view 82 degrees wide sees three. Only
// those are drawn, each in its own tint, and turning the camera brings in others.
TEST_F(RenderOffscreen, InstancesOutOfViewAreNotDrawnAndTheDrawnKeepTheirTints) {
    Camera* cam = MakeCamera();
    MeshBuilder b;
    b.Box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* ir = GameObject::Create("Ring")->AddComponent<InstancedMeshRenderer>();
    ir->mesh = b.Build("box");
    std::vector<Mat4> m;
    std::vector<Color32> tints;
    auto placeOf = [](int i) {
        const float a = glm::radians(30.0f * static_cast<float>(i));
        return Vec3(std::sin(a) * 6.0f, 0.0f, -std::cos(a) * 6.0f);
    };
    for (int i = 0; i < 12; ++i) {
        m.push_back(glm::translate(Mat4(1.0f), placeOf(i)));
        tints.push_back(
            Color32{static_cast<uint8_t>(15 + 20 * i), static_cast<uint8_t>(250 - 20 * i), 40, 255});
    }
    ir->SetInstances(m, tints);
    ir->SetSharedMaterial(Unlit(Color(1, 1, 1)));
    auto expectDrawn = [&](std::initializer_list<int> seen) {
        const Image img = Frame();
        EXPECT_EQ(Renderer::lastFrameStats().instances, static_cast<int>(seen.size()));
        EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 1);
        for (int i : seen) {
            const Vec3 p = cam->WorldToScreenPoint(placeOf(i));
            EXPECT_TRUE(PixelNear(img, static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y), tints[i]))
                << "instance " << i;
        }
    };
    expectDrawn({11, 0, 1});
    cam->transform()->LookAt(placeOf(3));
    expectDrawn({2, 3, 4});
    // Thinning by quality keeps a prefix of the list; culling then keeps what is in view of it.
    QualitySettings::SetQualityLevel(2);
    EXPECT_LT(ir->DrawnInstanceCount(), 5);
    expectDrawn({2, 3});
}

TEST_F(RenderOffscreen, ScreenshotIsAValidPngOfTheScreenSize) {
    MakeCamera();
    MakeBox({0, 0, -5}, {2, 2, 0.5f}, Unlit(Color(1, 0, 0)));
    Renderer::RenderFrame();
    const std::string path = ::testing::TempDir() + "/render_shot.png";
    std::string error;
    ASSERT_TRUE(Renderer::SaveScreenshot(path, error)) << error;
    Image back;
    ASSERT_TRUE(ReadPng(path, back, error)) << error;
    EXPECT_EQ(back.width, kWidth);
    EXPECT_EQ(back.height, kHeight);
    EXPECT_TRUE(PixelNear(back, kWidth / 2, kHeight / 2, kRed));
    EXPECT_FALSE(Renderer::SaveScreenshot("/nonexistent-dir/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
}

TEST_F(RenderOffscreen, SkyShowsTheSunAndItsGradientBehindGeometry) {
    Camera* cam = MakeCamera();
    cam->clearFlags = Camera::ClearFlags::Skybox;
    auto sky = Material::Create("Sky");
    sky->SetColor("_SkyColor", Color(0, 0, 1));
    sky->SetColor("_HorizonColor", Color(0, 1, 0));
    sky->SetFloat("_HazeAmount", 0.0f);
    RenderSettings::skybox = sky;
    auto* sunGo = GameObject::Create("Sun");
    sunGo->AddComponent<Light>()->intensity = 1.0f;
    sunGo->transform()->SetForward(glm::normalize(Vec3(0, -1, 1)));  // light comes from 45 degrees up, ahead
    // Looking at the sun: its disc at the centre.
    cam->transform()->LookAt(glm::normalize(Vec3(0, 1, -1)));
    Image img = Frame();
    const Color32 sun = img.Get(kWidth / 2, kHeight / 2);
    EXPECT_GT(sun.r, 200);
    EXPECT_GT(sun.g, 200);
    // Straight up: the zenith colour; at the horizon: the horizon colour.
    cam->transform()->LookAt(Vec3(0, 1, 0), Vec3(0, 0, -1));
    img = Frame();
    EXPECT_GT(img.Get(kWidth / 2, kHeight / 2).b, 200);
    EXPECT_LT(img.Get(kWidth / 2, kHeight / 2).g, 80);
    cam->transform()->LookAt(Vec3(0, 0, 1));  // away from the sun
    MakeBox({0, -1.0f, 5}, {1, 1, 1}, Unlit(Color(1, 0, 0)));
    img = Frame();
    EXPECT_GT(img.Get(kWidth / 2, kHeight / 2 - 3).g, 150);  // the horizon just above the centre
    const Vec3 box = cam->WorldToScreenPoint({0, -1.0f, 5});
    EXPECT_TRUE(PixelNear(img, static_cast<int>(box.x), kHeight - 1 - static_cast<int>(box.y), kRed));
}

TEST_F(RenderOffscreen, ParticlesDrawAsSoftQuadsAndAddLightWhenAdditive) {
    MakeCamera({0, 0, 0}, Color(0, 0, 0));
    auto* go = GameObject::Create("Blood");
    go->transform()->SetPosition({0, 0, -3});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Apply(
        {.name = "Red", .startColor = Color(0.55f, 0.02f, 0.02f, 1.0f), .endColor = Color(0.35f, 0, 0, 0)});
    ps->startSpeed = {0.0f, 0.0f};
    ps->startSize = {1.0f, 1.0f};
    ps->Emit(1);
    Image img = Frame();
    const Color32 blood = img.Get(kWidth / 2, kHeight / 2);
    EXPECT_GT(blood.r, 60);
    EXPECT_LT(blood.g, 20);
    EXPECT_TRUE(PixelNear(img, 2, 2, Color32{0, 0, 0, 255}));  // soft edge, nothing outside
    ps->Clear();
    ps->Apply({.name = "Flash",
               .startColor = Color(1.0f, 0.85f, 0.45f, 1.0f),
               .endColor = Color(1.0f, 0.4f, 0.1f, 0.0f),
               .additive = true});
    ASSERT_EQ(ps->sharedMaterial()->shader()->name, "Particle/Additive");
    ps->startSpeed = {0.0f, 0.0f};
    ps->startSize = {1.0f, 1.0f};
    ps->Emit(3);
    img = Frame();
    const Color32 flash = img.Get(kWidth / 2, kHeight / 2);
    EXPECT_GT(flash.r, 200);
    EXPECT_GT(flash.g, 150);
    EXPECT_EQ(Renderer::lastFrameStats().particles, 3);
}

TEST_F(RenderOffscreen, EveryShaderCompilesOnDesktopGL) {
    std::string error;
    EXPECT_TRUE(Renderer::CompileAllShaders(error)) << error;
}

// The phone path: the same sources as GLSL ES 3.00 on a GLES 3 context.
class ShaderEs : public GLRenderTest {
  protected:
    static void SetUpTestSuite() { OpenWindow(true); }
};

TEST_F(ShaderEs, EveryShaderCompilesAsGlslEs300) {
    ASSERT_NE(Renderer::deviceInfo().find("OpenGL ES"), std::string::npos) << Renderer::deviceInfo();
    std::string error;
    EXPECT_TRUE(Renderer::CompileAllShaders(error)) << error;
}

TEST_F(ShaderEs, KnownSceneDrawsTheSameOnGles) {
    MakeCamera();
    MakeBox({0, 0, -5}, {2, 2, 0.5f}, Unlit(Color(1, 0, 0)));
    const Image img = Frame();
    EXPECT_TRUE(PixelNear(img, kWidth / 2, kHeight / 2, kRed));
    EXPECT_TRUE(PixelNear(img, 2, 2, kBlue));
}

}  // namespace
