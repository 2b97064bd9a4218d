// The ad placements on the game's own screens, with the real ad manager and the ads stand-in
// closing what it shows: the menu's interstitials on the way into a hunt, and the hunt's banner
// and pause interstitial on the real HUD, its banner clear of every control.

#include <gtest/gtest.h>

#include <string>

#include "ads/AdMob_ZN.h"
#include "ads/AdsFixture.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scenes/AdsContent.h"
#include "scenes/MenuFixture.h"
#include "scenes/bot/ScriptDriver.h"
#include "scenes/maps/MapScene.h"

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

// The gameplay scene on its map, past the hunting lessons (every control shows), with the ad
// manager set as the content sets it; the intro played so that the HUD screen is up.
class HuntAdsTest : public HX::test::AdsTest {
  protected:
    using Name = HX::GameplayUI::ScreenName;

    void SetUp() override {
        AdsTest::SetUp();
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0);
        AdsTest::TearDown();
        engine::NavMesh::SetCurrent(nullptr);
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
    }
    void StartHunt(int width, int height) {
        engine::Renderer::InitNull(width, height);
        HX::Controller* game = CreateController();
        game->SetLevel(2);
        SetFill(HX::test::kAppOpen, 0.0);  // no app-open ad in the way
        StartAds(scenes::Ads().bannerPosition, scenes::Ads().bannerSize);
        std::string error;
        ASSERT_TRUE(scenes::RegisterMapScenes(error)) << error;
        scenes::RegisterGamePlayScene();
        ASSERT_NE(engine::SceneManager::LoadSceneNow(scenes::MapSceneName(game->selectedEnvironment())),
                  nullptr);
        ASSERT_NE(engine::SceneManager::LoadSceneNow(scenes::kGamePlayScene, engine::LoadSceneMode::Additive),
                  nullptr);
        Frames(2);
        ui = HX::GameController::Instance()->gameUI.get();
        ASSERT_NE(ui, nullptr);
        EXPECT_FALSE(Banner().visible) << "no banner over the intro";
        Tap("Play");
        ASSERT_TRUE(Until([&] { return ui->current == Name::HUD; }, 3.0));
        Frames(10);  // the banner's load is answered
    }
    // The standard banner as the stand-in has it (empty before its first request).
    static engine::BannerInfo Banner() {
        std::vector<engine::BannerInfo> all;
        const engine::BannerInfo* b = BannerOf(HX::test::kBanner, all);
        return b ? *b : engine::BannerInfo{};
    }
    static engine::GameObject* Named(const std::string& path) {
        engine::GameObject* go = engine::GameObject::FindPath(path);
        if (!go) go = engine::GameObject::Find(path);
        return go;
    }
    static void Tap(const std::string& path) {
        engine::GameObject* go = Named(path);
        ASSERT_NE(go, nullptr) << path;
        engine::Vec3 c[4];
        go->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
        const engine::Vec2 at{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        engine::Input::InjectTouch(9, engine::TouchPhase::Began, at);
        engine::Input::InjectTouch(9, engine::TouchPhase::Ended, at);
        Frames(3);
    }

    HX::GameplayUI* ui = nullptr;
};

// Pausing shows one interstitial and takes the banner down with the HUD screen; resuming brings
// the banner back and shows no ad; the next pause shows the next interstitial.
TEST_F(HuntAdsTest, PauseShowsOneInterstitialAndHidesTheBannerResumeBringsItBack) {
    ASSERT_NO_FATAL_FAILURE(StartHunt(1280, 720));
    ASSERT_NE(ui->gameplayBanner.get(), nullptr);
    for (const auto& screen : ui->Screens) {  // on the HUD screen, so that it goes with it
        if (screen.Name == Name::HUD) {
            EXPECT_EQ(ui->gameplayBanner->transform()->parent(), screen.Object->transform());
        }
    }
    EXPECT_TRUE(Banner().visible);
    EXPECT_TRUE(HX::AdMob_ZN::IsShownBanner);
    EXPECT_FALSE(ui->adsCaller->activeSelf());
    for (int pause = 1; pause <= 2; ++pause) {
        SCOPED_TRACE(pause);
        Tap("Pause");
        EXPECT_EQ(ui->current, Name::Paused);
        EXPECT_EQ(engine::Time::timeScale(), 0.0);
        EXPECT_EQ(Unit(HX::test::kInterMed).shows, pause);
        EXPECT_FALSE(ui->adsCaller->activeSelf()) << "one activation, one interstitial";
        EXPECT_FALSE(Banner().visible);
        EXPECT_FALSE(HX::AdMob_ZN::IsShownBanner);
        UntilNoPresentation();
        EXPECT_FALSE(Banner().visible) << "the ad's close leaves the pause menu bannerless";
        Tap("HUD/PausedScreen/Window/Resume");
        EXPECT_EQ(ui->current, Name::HUD);
        EXPECT_EQ(engine::Time::timeScale(), 1.0);
        Frames(2);
        EXPECT_TRUE(Banner().visible);
        EXPECT_TRUE(HX::AdMob_ZN::IsShownBanner);
        EXPECT_EQ(Unit(HX::test::kInterMed).shows, pause) << "resuming shows no ad";
        Frames(12);  // the closed unit has loaded again
    }
}

// The hunt's banner goes in the band the hunt screen keeps at its top: it covers no control or
// readout, the mission clock (top centre) and the aim button (right of bottom centre) among them,
// on a 16:9 and a 19.5:9 window. Hidden elements count too, at the places where they show.
TEST_F(HuntAdsTest, TheBannerCoversNoControlOrReadoutAtEitherShape) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SetUp();
        ASSERT_NO_FATAL_FAILURE(StartHunt(w, h));
        const engine::BannerInfo banner = Banner();
        ASSERT_TRUE(banner.visible);
        EXPECT_EQ(banner.position, engine::AdPosition::Top);
        EXPECT_GE(banner.rect.w, w - 4) << "the adaptive banner is as wide as the window";
        // Screen pixels with +y up, as the interface has them.
        const float bx0 = static_cast<float>(banner.rect.x), bx1 = bx0 + static_cast<float>(banner.rect.w);
        const float by1 = static_cast<float>(h - banner.rect.y),
                    by0 = by1 - static_cast<float>(banner.rect.h);
        std::vector<std::string> checked;
        for (const char* root : {"HUD/HUDScreen", "HUD/Clock"}) {
            engine::GameObject* top = engine::GameObject::FindPath(root);
            ASSERT_NE(top, nullptr) << root;
            for (engine::ui::Graphic* g : top->GetComponentsInChildren<engine::ui::Graphic>(true)) {
                if (g->transform()->IsChildOf(
                        *engine::GameObject::FindPath("HUD/HUDScreen/Scopes")->transform()))
                    continue;  // the lenses are the view itself
                engine::Vec3 c[4];
                g->rectTransform()->GetWorldCorners(c);
                if ((c[2].x - c[0].x) * (c[2].y - c[0].y) > 0.5f * static_cast<float>(w * h))
                    continue;  // the look area under everything
                const std::string path = scenes::bot::PathOf(*g->gameObject());
                checked.push_back(path);
                const bool overlaps = std::min(c[2].x, bx1) > std::max(c[0].x, bx0) &&
                                      std::min(c[2].y, by1) > std::max(c[0].y, by0);
                EXPECT_FALSE(overlaps) << path << " lies under the banner";
            }
        }
        for (const char* wanted : {"HUD/Clock/ClockPanel", "HUD/HUDScreen/Aim", "HUD/HUDScreen/Pause",
                                   "HUD/HUDScreen/LevelBox", "HUD/HUDScreen/ZoomDial"})
            EXPECT_NE(std::find(checked.begin(), checked.end(), wanted), checked.end()) << wanted;
        TearDown();
    }
}

}  // namespace
