// Offscreen pictures of the procedural models: the thermal material recolours the animal and not
// the ground, the parade has every kind in view, a rifle skin shows on every part.

#include <glm/gtc/matrix_transform.hpp>

#include "SyntheticMap.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "scenes/maps/MapVisuals.h"
#include "scenes/models/AnimalModels.h"
#include "scenes/models/AnimalParade.h"
#include "scenes/models/ModelMaterials.h"
#include "scenes/models/RifleModels.h"

using namespace engine;
using namespace rendertest;
using namespace scenes::models;

namespace {

using ModelRender = GLRenderTest;

// Sums the differences of red, green and blue, so 0 means equal and 765 is black against white.
// Alpha is left out.
int ColourDistance(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Screen points count y from the bottom and image rows from the top, hence the flip: in an image
// 100 high, y = 10.7 lands in row 99 - 10 = 89. The point has to project inside the image, as
// nothing is clamped here.
Color32 PixelOf(const Image& img, const Camera& cam, Vec3 world) {
    const Vec3 s = cam.WorldToScreenPoint(world);
    return img.Get(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
}

TEST_F(ModelRender, ThermalMaterialChangesTheAnimalNotTheTerrain) {
    static const scenes::MapData map = modeltest::SyntheticMap(120.0f, 41, false);
    GameObject* world = GameObject::Create("World");
    scenes::AddMapVisuals(map, *world);
    // Comes after AddMapVisuals, which applies the map's own fog settings. Fog would mix its
    // colour into the pixels compared below.
    RenderSettings::fog = false;
    AnimalModel deer = BuildAnimalModel(HX::CardType::Deer);
    deer.root->transform()->SetPosition({0, map.GroundHeight(0, 0), 0});
    deer.root->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));  // side on
    Camera* cam = MakeCamera({0, map.GroundHeight(0, 4) + 1.0f, 4.0f});
    cam->clearFlags = Camera::ClearFlags::Skybox;
    cam->transform()->LookAt({0, map.GroundHeight(0, 0) + 0.7f, 0});

    const Vec3 bodyPoint = deer.root->transform()->Find("Body")->position();
    // Beside the deer and nearer to the camera, at the height of the terrain, so the pixel shows
    // ground in both pictures.
    const Vec3 groundPoint(1.6f, map.GroundHeight(1.6f, 1.2f), 1.2f);
    const Image before = Frame();
    const Color32 deerBefore = PixelOf(before, *cam, bodyPoint);
    const Color32 groundBefore = PixelOf(before, *cam, groundPoint);
    // The coat is brown: red above blue.
    EXPECT_GT(deerBefore.r, deerBefore.b + 30);

    // The list is a copy, so adding to it has no effect until SetSharedMaterials hands it back.
    // The thermal material is added behind the coat's materials and does not replace them.
    auto list = deer.renderer->sharedMaterials();
    list.push_back(ThermalMaterial(true));
    deer.renderer->SetSharedMaterials(list);
    const Image after = Frame();
    const Color32 deerAfter = PixelOf(after, *cam, bodyPoint);
    const Color32 groundAfter = PixelOf(after, *cam, groundPoint);
    EXPECT_GT(ColourDistance(deerBefore, deerAfter), 120);
    EXPECT_GT(deerAfter.r, 200);  // hot: bright yellow-white
    EXPECT_GT(deerAfter.g, 150);
    // Leaves room for rounding only: a total of 5 over the three channels still passes.
    EXPECT_LT(ColourDistance(groundBefore, groundAfter), 6);

    // The warm-but-not-counted material is cooler than the target's.
    list.back() = ThermalMaterial(false);
    // Replacing the entry in the copied list is not enough; the renderer has to be given the list
    // again.
    deer.renderer->SetSharedMaterials(list);
    const Color32 cooler = PixelOf(Frame(), *cam, bodyPoint);
    // Green and blue carry the comparison because the hot colour already has red above 200. For
    // example, 255, 220, 120 sums to 340 here and 255, 120, 20 to 140.
    EXPECT_LT(cooler.g + cooler.b, deerAfter.g + deerAfter.b);
}

// The map scene's terrain and the animals keep no vertices once drawn; a new renderer makes them
// again, and the picture is the one a map that keeps them gives.
TEST_F(ModelRender, TerrainAndAnimalsMadeAgainForANewRendererLookTheSame) {
    auto shared = std::make_shared<const scenes::MapData>(modeltest::SyntheticMap(120.0f, 41, false));
    // letGo picks the overload. With the shared pointer the visuals can hold on to the map and
    // make vertices from it later; with the plain reference they keep the vertices. The deer is
    // built the same way in both cases.
    auto scene = [&](bool letGo) {
        // The lambda runs twice within one test, so it resets before building the next world.
        FrameLoop::Reset();
        GameObject* world = GameObject::Create("World");
        if (letGo)
            scenes::AddMapVisuals(shared, *world);
        else
            scenes::AddMapVisuals(*shared, *world);
        RenderSettings::fog = false;
        AnimalModel deer = BuildAnimalModel(HX::CardType::Deer);
        deer.root->transform()->SetPosition({0, shared->GroundHeight(0, 0), 0});
        Camera* cam = MakeCamera({0, shared->GroundHeight(0, 6) + 1.5f, 6.0f});
        cam->clearFlags = Camera::ClearFlags::Skybox;
        cam->transform()->LookAt({0, shared->GroundHeight(0, 0) + 0.7f, 0});
        // Returning the pointer keeps the mesh reachable after the local model is gone, so the
        // test can ask whether it still holds vertices.
        return deer.renderer->sharedMesh;
    };
    scene(false);
    const Image kept = Frame();
    MeshPtr deerMesh = scene(true);
    const Image madeOnDraw = Frame();
    // Has to follow the frame above, since the vertices are let go by drawing. It shows that the
    // next picture cannot come from leftover vertices.
    EXPECT_FALSE(deerMesh->resident());
    ASSERT_TRUE(NewRenderer());
    const Image madeAgain = Frame();
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Both later pictures are held against the first one with a tolerance of 2, so a pixel
            // that is wrong in both counts twice.
            differing += PixelNear(madeOnDraw, x, y, kept.Get(x, y), 2) ? 0 : 1;
            differing += PixelNear(madeAgain, x, y, kept.Get(x, y), 2) ? 0 : 1;
        }
    EXPECT_EQ(differing, 0);
    // Three blank pictures would also match each other. A row near the bottom must differ from one
    // near the top, which proves that a scene was drawn.
    EXPECT_GT(ColourDistance(kept.Get(kWidth / 2, kHeight - 2), kept.Get(kWidth / 2, 2)), 30)
        << "ground below the sky";
}

TEST_F(ModelRender, OutlinePassDrawsABandAroundTheAnimalOnly) {
    AnimalModel bear = BuildAnimalModel(HX::CardType::Bear);
    bear.root->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    Camera* cam = MakeCamera({0, 0.8f, 5.0f}, Color(0, 0, 1));
    cam->transform()->LookAt({0, 0.6f, 0});
    RenderSettings::ambientSkyColor = Color(1, 1, 1);
    // Counts the pixels within 40 of the given colour.
    auto count = [](const Image& img, Color32 c) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += PixelNear(img, x, y, c, 40) ? 1 : 0;
        return n;
    };
    const Color32 red{255, 51, 25, 255};
    // Some pixels may already be near this red without an outline. Counting them first means that
    // the later increase comes from the added materials.
    const int plain = count(Frame(), red);
    auto list = bear.renderer->sharedMaterials();
    // The mask stands before the outline in the list, and both follow the coat's own materials.
    list.push_back(OutlineMaskMaterial());
    list.push_back(OutlineMaterial());
    bear.renderer->SetSharedMaterials(list);
    const Image outlined = Frame();
    const int band = count(outlined, red);
    EXPECT_GT(band, plain + 40);
    // The band is outside the animal: the bear's middle keeps its coat.
    const Color32 mid = PixelOf(outlined, *cam, bear.root->transform()->Find("Body")->position());
    // If the outline filled the whole shape, the count above would still pass; this pixel in the
    // middle of the body would not.
    EXPECT_GT(ColourDistance(mid, red), 150);
}

TEST_F(ModelRender, ParadeShowsEveryKindOnTheMap) {
    static const scenes::MapData map = modeltest::SyntheticMap(160.0f, 61);
    Parade p = BuildParade(map, false);
    ASSERT_EQ(p.animals.size(), 10u);
    // The statistics read next belong to the last frame drawn, so the picture is taken first.
    const Image img = Frame();
    EXPECT_GT(Renderer::lastFrameStats().triangles, 5000);
    for (GameObject* a : p.animals) {
        // Aims slightly above the animal's origin, so that the point lies on the animal and not at
        // its feet.
        const Vec3 s = p.camera->WorldToScreenPoint(a->transform()->position() + Vec3(0, 0.3f, 0));
        // A point behind the camera can still give x and y inside the window, so the depth is
        // tested as well.
        EXPECT_GT(s.z, 0.0f) << a->name;
        EXPECT_TRUE(s.x > 0 && s.x < kWidth && s.y > 0 && s.y < kHeight) << a->name << " off screen";
    }
    // A place, not a blank: sky on top, ground below.
    const Color32 top = img.Get(kWidth / 2, 1), bottom = img.Get(kWidth / 2, kHeight - 2);
    EXPECT_GT(top.b, top.g);
    EXPECT_GT(bottom.g, bottom.b);
}

// The parts hold the same material object, not equal copies. That is why the test can later change
// the material in place and expect a new colour without touching a renderer.
TEST_F(ModelRender, RifleSkinShowsOnEveryPartThroughTheSharedMaterial) {
    RifleModel rifle = BuildRifle(HX::WeaponType::Sniper_1, nullptr, 0);
    ASSERT_EQ(rifle.attachmentSets.size(), static_cast<size_t>(kRifleSkins));
    EXPECT_EQ(rifle.attachmentSets[0].size(), 4u);  // its own: scope, magazine, barrel fitting, muzzle device
    for (size_t set = 1; set < rifle.attachmentSets.size(); ++set)
        EXPECT_TRUE(rifle.attachmentSets[set].empty());
    for (MeshRenderer* r : rifle.root->GetComponentsInChildren<MeshRenderer>(true))
        EXPECT_EQ(r->sharedMaterial(), rifle.mainMaterial) << r->gameObject()->name;
    ASSERT_TRUE(rifle.scopeMount && rifle.magazineMount && rifle.barrelMount && rifle.muzzleMount);
    // Read while the root is still unturned, as these are world positions. After the quarter turn
    // below, the barrel lies along X and the comparison of z would mean nothing.
    EXPECT_LT(rifle.muzzle->position().z, rifle.scopeMount->position().z);  // barrel points -Z

    rifle.root->transform()->SetPosition({0, 0, -1.0f});
    // The quarter turn about Y takes -Z to -X, which shows the rifle from its side.
    rifle.root->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    Camera* cam = MakeCamera({0, 0, 0}, Color(1, 1, 1));
    cam->fieldOfView = 40.0f;
    // White ambient light from above and below keeps the shading even, so the colour read depends
    // mainly on the material.
    RenderSettings::ambientSkyColor = Color(1, 1, 1);
    RenderSettings::ambientGroundColor = Color(1, 1, 1);
    // Taken after the root is placed. With an unscaled root, the local point 0, -0.03, 0.2 turns
    // to 0.2, -0.03, 0 and moves to 0.2, -0.03, -1.
    const Vec3 stock = rifle.root->transform()->TransformPoint({0, -0.03f, 0.2f});
    const Color32 walnut = PixelOf(Frame(), *cam, stock);
    // Shader and properties are set in two steps on the material the parts already share.
    // Assigning another material to rifle.mainMaterial would leave the renderers on the old one.
    rifle.mainMaterial->SetShader(RifleSkins()[5]->shader());
    rifle.mainMaterial->CopyPropertiesFromMaterial(*RifleSkins()[5]);  // gold
    const Color32 gold = PixelOf(Frame(), *cam, stock);
    // Nothing has moved between the two frames, so the same pixel shows the same spot on the stock
    // and the rise in red and green comes from the skin.
    EXPECT_GT(gold.r, walnut.r + 30);
    EXPECT_GT(gold.g, walnut.g + 20);
}

}  // namespace
