// The six rifles: each rests on its four mounts with its own attachment set at its skin index, the
// slot pictures are drawn for every rifle, and in the showcase no two rifles share a silhouette.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/RunFrames.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/res/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/models/RifleModels.h"
#include "scenes/prefabs/WeaponShowcase.h"
#include "shop/InventoryModel.h"
#include "shop/WeaponComponent.h"

using namespace engine;
using namespace scenes::models;
namespace ui = engine::ui;

namespace {

constexpr int kFirst = static_cast<int>(HX::WeaponType::Sniper_1);

// Share of the pixels covered by either mask that only one covers.
double MaskDifference(const std::vector<bool>& a, const std::vector<bool>& b) {
    int either = 0, one = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        either += a[i] || b[i] ? 1 : 0;
        one += a[i] != b[i] ? 1 : 0;
    }
    return either ? static_cast<double>(one) / either : 0.0;
}

void ExpectPairsDiffer(const std::vector<std::vector<bool>>& masks, double share) {
    for (size_t i = 0; i < masks.size(); ++i)
        for (size_t j = i + 1; j < masks.size(); ++j)
            EXPECT_GT(MaskDifference(masks[i], masks[j]), share)
                << "rifles " << i + kFirst << " and " << j + kFirst << " look alike";
}

class RifleModels : public ::testing::Test {
  protected:
    void SetUp() override { rendertest::ResetWorld(); }
    void TearDown() override { engine::FrameLoop::Reset(); }
};

TEST_F(RifleModels, EachRestsOnItsMountsWithItsOwnSetAtItsIndex) {
    ASSERT_EQ(RifleTypes().size(), static_cast<size_t>(HX::kShopWeaponModels));
    for (HX::WeaponType type : RifleTypes()) {
        SCOPED_TRACE(HX::WeaponTypeName(type));
        GameObject* holder = GameObject::Create("Holder");
        RifleModel rifle = BuildRifle(type, holder->transform(), 0);
        HX::WeaponComponent* w = AddWeaponComponent(*holder, rifle);
        const int own = static_cast<int>(type) - kFirst;
        ASSERT_EQ(w->Upgrades.size(), static_cast<size_t>(kRifleAttachmentSets));
        EXPECT_EQ(w->tempIndex, own);
        for (int i = 0; i < kRifleAttachmentSets; ++i) {
            const auto& set = w->Upgrades[static_cast<size_t>(i)];
            EXPECT_EQ(set.IsUsed, i == own);
            EXPECT_EQ(set.Parts.size(), i == own ? 4u : 0u) << "set " << i;
        }
        // Mounts by upgrade step, all resting where the drop ends; one attachment under each.
        Transform* const expected[] = {rifle.scopeMount, rifle.magazineMount, rifle.barrelMount,
                                       rifle.muzzleMount, rifle.scopeMount};
        for (int step = 0; step < 5; ++step) {
            Transform* m = w->GetUpgrade(step);
            ASSERT_EQ(m, expected[step]) << "step " << step;
            EXPECT_EQ(m->localPosition(), Vec3(0.0f)) << m->gameObject()->name;
            EXPECT_EQ(m->childCount(), 1) << m->gameObject()->name;
        }
        EXPECT_EQ(w->GetUpgrade(-1), rifle.scopeMount);
        // The barrel points -Z, the scope rides above the bore.
        EXPECT_LT(rifle.muzzle->localPosition().z, -0.7f);
        EXPECT_LT(rifle.bulletStart->localPosition().z, rifle.muzzle->localPosition().z);
        EXPECT_GT(rifle.scopeHeight, 0.05f);
        EXPECT_FLOAT_EQ(rifle.poses.aim.y, -(rifle.scopeHeight + 0.015f));
        // Showing the weapon's own index again leaves its set as it is; another index hides it.
        w->SetSkins(own);
        EXPECT_TRUE(rifle.attachmentSets[static_cast<size_t>(own)][0]->activeSelf());
        w->SetSkins((own + 1) % kRifleAttachmentSets);
        EXPECT_FALSE(rifle.attachmentSets[static_cast<size_t>(own)][0]->activeSelf());
    }
    // The starter rifle keeps its bore and bullet-camera points, so the hunts play as before.
    RifleModel first = BuildRifle(HX::WeaponType::Sniper_1, nullptr, 0);
    EXPECT_NEAR(first.muzzle->localPosition().z, -0.8f, 1e-5f);
    EXPECT_NEAR(first.bulletStart->localPosition().z, -0.85f, 1e-5f);
    // A type without a model of its own gets the first rifle.
    EXPECT_EQ(BuildRifle(HX::WeaponType::Pistol, nullptr, 0).type, HX::WeaponType::Sniper_1);
}

TEST_F(RifleModels, SlotPicturesAreDrawnForEveryRifleAndDiffer) {
    Resources::ClearGenerated();
    RegisterRiflePictures();
    std::vector<std::vector<bool>> masks;
    for (HX::WeaponType type : RifleTypes()) {
        auto img = Resources::GetGenerated<Image>("Weapons/" + std::to_string(static_cast<int>(type)));
        ASSERT_TRUE(img) << HX::WeaponTypeName(type);
        ASSERT_EQ(img->width, kRiflePictureWidth);
        ASSERT_EQ(img->height, kRiflePictureHeight);
        EXPECT_FALSE(img->complete()) << "painted when first drawn";
        ASSERT_TRUE(img->remake);
        img->remake(*img);
        ASSERT_TRUE(img->complete());
        std::vector<bool> mask(static_cast<size_t>(img->width * img->height));
        int covered = 0, dark = 0;
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                const Color32 c = img->Get(x, y);
                mask[static_cast<size_t>(y * img->width + x)] = c.a > 128;
                covered += c.a > 128 ? 1 : 0;
                dark += c.a > 128 && c.r + c.g + c.b < 30 ? 1 : 0;
            }
        // A rifle, not a blank or a filled box, and lit rather than black.
        const double share = static_cast<double>(covered) / (img->width * img->height);
        EXPECT_GT(share, 0.12) << HX::WeaponTypeName(type);
        EXPECT_LT(share, 0.6) << HX::WeaponTypeName(type);
        EXPECT_LT(dark, covered / 3) << HX::WeaponTypeName(type);
        EXPECT_EQ(img->Get(0, 0).a, 0);
        masks.push_back(std::move(mask));
    }
    ExpectPairsDiffer(masks, 0.15);
    Resources::ClearGenerated();
}

using RifleRender = rendertest::GLRenderTest;

TEST_F(RifleRender, SixRiflesAtRestInTheShowcaseHaveSixSilhouettes) {
    scenes::WeaponShowcase rig = scenes::MakeWeaponShowcase();
    rig.camera->clearFlags = Camera::ClearFlags::SolidColor;
    rig.camera->backgroundColor = Color(1, 1, 1);
    std::vector<std::vector<bool>> masks;
    for (size_t k = 0; k < rig.models.size(); ++k) {
        for (size_t other = 0; other < rig.models.size(); ++other) rig.models[other]->SetActive(other == k);
        const Image img = Frame();
        std::vector<bool> mask(static_cast<size_t>(img.width * img.height));
        int covered = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Color32 c = img.Get(x, y);
                const bool rifle = c.r + c.g + c.b < 3 * 235;
                mask[static_cast<size_t>(y * img.width + x)] = rifle;
                covered += rifle ? 1 : 0;
            }
        EXPECT_GT(covered, img.width * img.height / 40) << "rifle " << k + kFirst << " hardly shows";
        masks.push_back(std::move(mask));
    }
    ExpectPairsDiffer(masks, 0.15);
}

// The showcase camera stands on the interface: the rifle shows over an opaque panel of the canvas
// below its order and under a canvas above it (the notices).
TEST_F(RifleRender, ShowcaseDrawsOverThePanelAndUnderTheNotices) {
    auto panelCanvas = [](const char* name, int order, Color colour) {
        ui::Canvas* canvas = ui::CreateCanvas(name, order);
        // Over the whole window, whatever its shape.
        ui::CreateImage("Panel", ui::RectTransform::Of(canvas->gameObject()), nullptr, colour, {})
            ->rectTransform()
            ->Stretch();
        return canvas;
    };
    ui::Canvas* menu = panelCanvas("Menu", 10, Color(1, 1, 1));
    scenes::WeaponShowcase rig = scenes::MakeWeaponShowcase();
    rig.showcase->ShowWeapon(HX::WeaponType::Sniper_6, 5);
    auto riflePixels = [] {
        stagmire_test::RunFrames(1);
        Image img;
        EXPECT_TRUE(Renderer::ReadPixels(img));
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Color32 c = img.Get(x, y);
                n += c.r + c.g + c.b < 3 * 200 && c.r + c.g + c.b > 3 * 20 ? 1 : 0;
            }
        return n;
    };
    EXPECT_EQ(riflePixels(), 0) << "before the interface, the panel hides the rifle";
    rig.camera->interfaceOrder = menu->drawListOrder + menu->sortingOrder + 1;
    const int shown = riflePixels();
    EXPECT_GT(shown, kWidth * kHeight / 50) << "over the panel";
    panelCanvas("Notices", 20, Color(0, 0, 0));
    EXPECT_EQ(riflePixels(), 0) << "under the notices' canvas";
}

}  // namespace
