// The ad placements on the game's own screens, with the real ad manager of the start-up scene and
// the ads stand-in closing what it shows: the menu's interstitials on the way into a hunt.

#include <gtest/gtest.h>

#include <string>

#include "ads/AdMob_ZN.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkOverlay.h"
#include "scenes/AdsContent.h"
#include "scenes/MenuFixture.h"

namespace {

// The ads stand-in on its stepped clock, closing its presentations when their countdowns end.
void StartAdsStandIn() {
    engine::AdsSdk::Instance().Reset();
    HX::AdMob_ZN::ResetForTests();
    engine::SdkClock::Reset();
    engine::SdkClock::SetStepped(true);
    engine::SdkOverlay::Install();
    engine::AdsSdk::Settings s;
    s.closeMode = engine::CloseMode::Watch;
    engine::AdsSdk::Instance().Configure(s);
}

void StopAdsStandIn() {
    engine::FrameLoop::Reset();
    engine::AdsSdk::Instance().Reset();
    HX::AdMob_ZN::ResetForTests();
    engine::SdkClock::Reset();
}

int Shows(const std::string& unit) {
    return engine::AdsSdk::Instance().Counters(unit).shows;
}

bool NoAdUp() {
    return !engine::AdsSdk::Instance().CurrentPresentation() && !engine::Application::Instance().IsPaused();
}

class MenuAdsTest : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        engine::Renderer::InitNull(1280, 720);
        StartAdsStandIn();
    }
    void TearDown() override {
        StopAdsStandIn();
        MenuFixture::TearDown();
    }
    static void Press(const std::string& path) {
        engine::GameObject* go = engine::GameObject::FindPath(path);
        ASSERT_NE(go, nullptr) << path;
        go->GetComponent<engine::ui::Button>()->Press();
    }
};

// The level screen opens with one interstitial, and so does the weapon screen's Next (through
// the weapon screen's own link to the menu's placement) before the hunt loads.
TEST_F(MenuAdsTest, TheLevelScreenAndTheWeaponScreensNextEachShowOneInterstitial) {
    OpenMenu();
    const std::string appOpen = scenes::Ads().Admob_AppOpen_ID;
    const std::string inter = scenes::Ads().adMobInter_Mediation;
    ASSERT_TRUE(FramesUntil([&] { return Shows(appOpen) > 0; }, 600)) << "the start's app-open ad";
    ASSERT_TRUE(FramesUntil(NoAdUp));
    EXPECT_EQ(Shows(inter), 0);

    struct Step {
        const char* button;
        Type screen;  // where it leads
        int interstitials;
    };
    const Step steps[] = {
        {"MenuCanvas/Screens/MainScreen/Play", Type::Mode, 0},
        {"MenuCanvas/Screens/ModeScreen/Mode_0", Type::Level, 1},
        {"MenuCanvas/Screens/LevelScreen/LevelList/ViewContainer/Card_0", Type::Weapon, 1},
        {"MenuCanvas/Screens/WeaponScreen/Panel/Actions/Next", Type::Weapon, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        Press(s.button);
        EXPECT_EQ(Shows(inter), s.interstitials);
        ASSERT_TRUE(FramesUntil(NoAdUp));
        ASSERT_TRUE(FramesUntil([&] { return Menu::Instance->currentScreen == s.screen; }));
        engine::FrameLoop::Run(30, 1.0 / 60.0);
    }
    // The placement put itself away after each show, and the hunt follows the last one.
    EXPECT_FALSE(Menu::Instance->InterstetialAd->activeSelf());
    ASSERT_TRUE(FramesUntil([] { return Loaded(scenes::kGamePlayScene); }));
    EXPECT_EQ(Shows(inter), 2);
}

}  // namespace
