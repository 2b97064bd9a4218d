#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "ads/Adscaller_Kestrune.h"
#include "ads/BannerAds_Caller.h"
#include "ads/DestroyAdsLoadPannel.h"

namespace HX::test {
namespace {

TEST_F(AdsTest, InterstitialPlacementByForceAdAllAdsAndRemoval) {
    struct Case {
        bool forceAd, allAds, removed;
        bool shows;
    };
    // Expected is (forceAd or allAds) and not removed: {true, false, false} shows one
    // interstitial, {true, true, true} none.
    const Case cases[] = {
        {false, false, false, false}, {false, true, false, true}, {true, false, false, true},
        {true, true, false, true},    {true, true, true, false},  {false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.forceAd) + std::to_string(c.allAds) + std::to_string(c.removed));
        SetUp();
        Controller* game = CreateController();
        game->SetIsAllAds(c.allAds);
        SetFill(kAppOpen, 0.0);
        StartAds();
        game->SetIsRemoveAds(c.removed);
        engine::GameObject* panel = engine::GameObject::Create("Placement");
        panel->SetActive(false);
        panel->AddComponent<Adscaller_Kestrune>()->forceAd = c.forceAd;
        panel->SetActive(true);
        // Showing the interstitial switches the panel off again, so a panel still active means
        // that nothing was shown.
        EXPECT_EQ(panel->activeSelf(), !c.shows);  // one activation, at most one interstitial
        UntilNoPresentation();
        EXPECT_EQ(Unit(kInterMed).shows, c.shows ? 1 : 0);
        TearDown();
    }
}

TEST_F(AdsTest, BannerPlacementFollowsItsPanel) {
    struct Case {
        bool isBanner, isTop, removed;
        const char* unit;
        engine::AdPosition position;
    };
    // Bottom and BottomLeft are the two positions StartAds puts into AdsIds_ZN; isTop overrides
    // the first.
    const Case cases[] = {
        {true, false, false, kBanner, engine::AdPosition::Bottom},  // the configured default
        {true, true, false, kBanner, engine::AdPosition::Top},
        {false, false, false, kRect, engine::AdPosition::BottomLeft},
        {true, false, true, kBanner, engine::AdPosition::Bottom},
        {false, false, true, kRect, engine::AdPosition::BottomLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.isBanner) + std::to_string(c.isTop) + std::to_string(c.removed));
        SetUp();
        Controller* game = CreateController();
        SetFill(kAppOpen, 0.0);
        StartAds();
        engine::GameObject* panel = engine::GameObject::Create("Panel");
        panel->SetActive(false);
        auto* caller = panel->AddComponent<BannerAds_Caller>();
        caller->IsBanner = c.isBanner;
        caller->IsTopBanner = c.isTop;
        // Removed mid-run with the banner up: deactivation still clears its flag.
        panel->SetActive(true);
        Frames(10);
        // BannerOf refills this vector and returns a pointer into it, so each check calls it again
        // instead of keeping an earlier pointer.
        std::vector<engine::BannerInfo> all;
        ASSERT_NE(BannerOf(c.unit, all), nullptr);
        EXPECT_TRUE(BannerOf(c.unit, all)->visible);
        EXPECT_EQ(BannerOf(c.unit, all)->position, c.position);
        // The flag is forced to true so that the check after deactivation passes only if
        // deactivation cleared it.
        if (c.removed) {
            Store().SetInt("RemoveAds", 1);  // behind the setter's back: the banner stays up
            (c.isBanner ? AdMob_ZN::IsShownBanner : AdMob_ZN::IsShownRect) = true;
        }
        panel->SetActive(false);
        Frames(2);
        EXPECT_FALSE(BannerOf(c.unit, all)->visible);
        EXPECT_FALSE(c.isBanner ? AdMob_ZN::IsShownBanner : AdMob_ZN::IsShownRect);
        panel->SetActive(true);  // removed: activation shows nothing
        Frames(10);
        EXPECT_EQ(BannerOf(c.unit, all)->visible, !c.removed);
        engine::Destroy(panel);  // unloading hides it too
        Frames(2);
        EXPECT_FALSE(BannerOf(c.unit, all)->visible);
        (void)game;
        TearDown();
    }
}

TEST_F(AdsTest, LoadCoverGoesAfterAThirdOfASecond) {
    engine::GameObject* cover = engine::GameObject::Create("Cover");
    cover->SetActive(false);
    cover->AddComponent<DestroyAdsLoadPannel>();
    // The Ref can still be asked once the object is destroyed, when the raw pointer would dangle.
    const engine::Ref<engine::GameObject> ref(cover);
    cover->SetActive(true);
    Frames(17);  // 0.283 s
    EXPECT_TRUE(ref.get());
    // 20 frames in all: 20 / 60 = 0.333 s.
    Frames(3);
    EXPECT_FALSE(ref.get());
}

}  // namespace
}  // namespace HX::test
