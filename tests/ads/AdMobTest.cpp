#include "ads/AdMob_ZN.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ads/AdsFixture.h"
#include "platform/app/MainThreadDispatcher.h"
#include "platform/time/Time.h"

namespace HX::test {
namespace {

using engine::AdPosition;

TEST_F(AdsTest, StartUpLoadsByRemoveAds) {
    for (const int removed : {0, 1}) {
        SCOPED_TRACE(removed);
        SetUp();
        Store().SetInt("RemoveAds", removed);
        CreateController();
        AdMob_ZN* manager = StartAds();
        EXPECT_TRUE(Logged("Initialization complete."));
        EXPECT_EQ(AdMob_ZN::debugmsg, "Initialization complete.");
        EXPECT_EQ(Unit(kInterMed).requests, removed ? 0 : 1);
        EXPECT_EQ(Unit(kInterAll).requests, removed ? 0 : 1);
        EXPECT_EQ(Unit(kAppOpen).requests, removed ? 0 : 1);
        EXPECT_EQ(Unit(kRewardMed).fills, 1);  // rewarded units load whatever the flag says
        EXPECT_EQ(Unit(kRewardAll).fills, 1);
        EXPECT_EQ(manager->ad.IsAlive(), removed == 0);
        // The first app-open ad 4 s in; with ads removed none, and none on a return to the app.
        Until([] { return Unit(kAppOpen).shows > 0; }, 5.0);
        UntilNoPresentation();
        BackgroundAndBack();
        UntilNoPresentation();
        EXPECT_EQ(Unit(kAppOpen).shows, removed ? 0 : 1);
        EXPECT_EQ(Unit(kAppOpen).requests, removed ? 0 : 2);
        TearDown();
    }
}

// Removing ads mid-run takes the banner down at once, and the app-open ad never comes back.
TEST_F(AdsTest, RemovalMidRunHidesBannersAndStopsAppOpenAds) {
    Controller* game = CreateController();
    StartAds();
    AdMob_ZN::ShowBanner(AdMob_ZN::kDefaultPosition);
    AdMob_ZN::ShowRecBanner();
    Frames(10);
    std::vector<engine::BannerInfo> all;
    ASSERT_TRUE(BannerOf(kBanner, all)->visible);
    ASSERT_TRUE(BannerOf(kRect, all)->visible);  // the first rectangle banner shows once loaded

    game->SetIsRemoveAds(true);
    Frames(2);
    EXPECT_FALSE(BannerOf(kBanner, all)->visible);
    EXPECT_FALSE(BannerOf(kRect, all)->visible);
    EXPECT_FALSE(AdMob_ZN::IsShownBanner);
    EXPECT_FALSE(AdMob_ZN::IsShownRect);
    const int requests = Unit(kAppOpen).requests;
    for (int i = 0; i < 3; ++i) {
        BackgroundAndBack();
        UntilNoPresentation();
    }
    EXPECT_EQ(Unit(kAppOpen).shows, 0);
    EXPECT_EQ(Unit(kAppOpen).requests, requests);
    EXPECT_FALSE(BannerOf(kBanner, all)->visible);
}

TEST_F(AdsTest, ShowInterstitialPrefersMediationAndReloadsTheShownUnit) {
    struct Case {
        bool mediation, allPrice;
        const char* shown;  // null: nothing
        AdMob_ZN::RequestFloorType floor;
        const char* debugmsg;
    };
    const Case cases[] = {
        {true, true, kInterMed, AdMob_ZN::RequestFloorType::Mediation, " interstitialMediation Show "},
        {true, false, kInterMed, AdMob_ZN::RequestFloorType::Mediation, " interstitialMediation Show "},
        {false, true, kInterAll, AdMob_ZN::RequestFloorType::AllPrice, " AllPrice Show "},
        {false, false, nullptr, AdMob_ZN::RequestFloorType::Mediation,
         "HandleInterstitialFailedToLoad event received with message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mediation ? "mediation " : "") + (c.allPrice ? "all-price" : ""));
        SetUp();
        CreateController();
        SetFill(kInterMed, c.mediation ? 1.0 : 0.0);
        SetFill(kInterAll, c.allPrice ? 1.0 : 0.0);
        SetFill(kAppOpen, 0.0);  // no app-open ad in the way
        StartAds();
        const int medRequests = Unit(kInterMed).requests, allRequests = Unit(kInterAll).requests;
        AdMob_ZN::ShowInterstitial();
        EXPECT_EQ(AdMob_ZN::debugmsg, c.debugmsg);
        EXPECT_EQ(AdMob_ZN::FloorType, c.floor);
        if (!c.shown) {
            // Each unit is asked for again, both loads join one pending load per unit.
            EXPECT_EQ(Unit(kInterMed).pending, 1);
            EXPECT_EQ(Unit(kInterAll).pending, 1);
            EXPECT_FALSE(AdMob_ZN::isInterstialAdPresent);
            TearDown();
            continue;
        }
        EXPECT_TRUE(AdMob_ZN::isInterstialAdPresent);
        UntilNoPresentation();
        Frames(12);  // the reload's answer
        EXPECT_EQ(Unit(c.shown).shows, 1);
        EXPECT_EQ(Unit(c.shown == kInterMed ? kInterAll : kInterMed).shows, 0);
        // The close reloads the shown unit; its own resume cleared the flag.
        EXPECT_EQ(Unit(kInterMed).requests - medRequests, c.shown == kInterMed ? 1 : 2);
        EXPECT_EQ(Unit(kInterAll).requests - allRequests, c.shown == kInterAll ? 1 : 0);
        EXPECT_TRUE(AdMob_ZN::interstitialMediation.IsLoaded() || !c.mediation);
        EXPECT_FALSE(AdMob_ZN::isInterstialAdPresent);
        TearDown();
    }
}

TEST_F(AdsTest, RewardedVideoPaysOutOnTheMainThreadOnce) {
    struct Case {
        bool mediation, allPrice;
        engine::CloseMode close;
        const char* shown;  // null: the toast
        int paid;           // answers true
    };
    const Case cases[] = {
        {true, true, engine::CloseMode::Watch, kRewardMed, 1},
        {false, true, engine::CloseMode::Watch, kRewardAll, 1},
        {true, true, engine::CloseMode::Early, kRewardMed, 0},
        {true, false, engine::CloseMode::Watch, nullptr, 0},  // only mediation loaded: the toast
        {false, false, engine::CloseMode::Watch, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mediation ? "mediation " : "") + (c.allPrice ? "all-price " : "") +
                     (c.close == engine::CloseMode::Early ? "early" : "watched"));
        SetUp();
        auto s = Sdk().CurrentSettings();
        s.closeMode = c.close;
        Sdk().Configure(s);
        Controller* game = CreateController();
        engine::GameObject::Create("Rewarded")->AddComponent<RewardedAdsController>();
        SetFill(kRewardMed, c.mediation ? 1.0 : 0.0);
        SetFill(kRewardAll, c.allPrice ? 1.0 : 0.0);
        AdMob_ZN* manager = StartAds();
        Until([] { return Unit(kAppOpen).shows > 0; }, 5.0);  // the start's app-open ad out of the way
        UntilNoPresentation();

        std::vector<bool> answers;
        std::vector<bool> onMain;
        const std::thread::id main = std::this_thread::get_id();
        game->RewardedVideo([&](bool earned) {
            answers.push_back(earned);
            onMain.push_back(std::this_thread::get_id() == main);
        });
        UntilNoPresentation();
        if (c.shown) {
            EXPECT_EQ(Unit(c.shown).shows, 1);
            EXPECT_EQ(engine::Application::Instance().ToastCount(), 0);
        } else {
            EXPECT_EQ(Unit(kRewardMed).shows + Unit(kRewardAll).shows, 0);
            EXPECT_EQ(engine::Application::Instance().LastToast(), "Video ad not available at this time");
        }
        EXPECT_EQ(static_cast<int>(answers.size()), c.paid);  // no answer for a video closed early
        for (bool m : onMain) EXPECT_TRUE(m);
        EXPECT_EQ(CountLogged("Rewarded Claimed"), c.paid);
        const std::vector<std::string> design = DesignEvents();
        EXPECT_EQ(std::count(design.begin(), design.end(), "Video_Completed"), c.paid);
        if (c.shown) {
            Frames(12);
            // The shown unit is loaded again by the close.
            EXPECT_TRUE(c.shown == kRewardMed ? AdMob_ZN::rewarded_mediation.IsLoaded()
                                              : AdMob_ZN::rewardedAd.IsLoaded());
            // The resume that ended the video showed no app-open ad; the next one does.
            const int before = Unit(kAppOpen).shows;
            EXPECT_FALSE(AdMob_ZN::isInterstialAdPresent);
            Frames(70);  // past the one-second gap
            BackgroundAndBack();
            UntilNoPresentation();
            EXPECT_EQ(Unit(kAppOpen).shows, before + 1);
        }
        (void)manager;
        TearDown();
    }
}

TEST_F(AdsTest, ShowBannerByPositionCodeAndRestoreAfterAppOpenAd) {
    // The configured default is Top: code 5 means it, so bottom-right is never reached by code.
    const AdPosition expected[] = {AdPosition::Top,      AdPosition::Bottom,     AdPosition::TopLeft,
                                   AdPosition::TopRight, AdPosition::BottomLeft, AdPosition::Top,
                                   AdPosition::Center};
    CreateController();
    AdMob_ZN* manager = StartAds(BannerPosition::Top);
    std::vector<engine::BannerInfo> all;
    for (int code = 0; code <= 6; ++code) {
        SCOPED_TRACE(code);
        AdMob_ZN::ShowBanner(static_cast<AdPosition>(code));
        Frames(10);
        EXPECT_EQ(AdMob_ZN::tempAdPosition, expected[code]);
        ASSERT_NE(BannerOf(kBanner, all), nullptr);
        EXPECT_EQ(BannerOf(kBanner, all)->position, expected[code]);
        EXPECT_TRUE(BannerOf(kBanner, all)->visible);
    }
    EXPECT_EQ(all.size(), 1u);  // one banner object, moved

    AdMob_ZN::ShowBanner(AdMob_ZN::kDefaultPosition);
    Until([] { return Unit(kAppOpen).shows > 0; }, 5.0);
    Frames(2);
    EXPECT_FALSE(BannerOf(kBanner, all)->visible);  // hidden under the app-open ad
    EXPECT_TRUE(AdMob_ZN::IsShownBanner);
    UntilNoPresentation();
    EXPECT_TRUE(BannerOf(kBanner, all)->visible);
    EXPECT_EQ(BannerOf(kBanner, all)->position, AdPosition::Top);
    (void)manager;
}

// Two shows within a second give one ad; one dismissal runs its handlers once; the fresh ad
// loaded at the impression is kept and the shown one destroyed; the gap counts game time.
TEST_F(AdsTest, AppOpenAdOncePerSecondWithItsHandlersOnce) {
    auto s = Sdk().CurrentSettings();
    s.closeMode = engine::CloseMode::Wait;  // the test taps the close button
    Sdk().Configure(s);
    CreateController();
    AdMob_ZN* manager = StartAds();
    manager->CancelInvoke("ShowAppOpenAd");  // this test shows it itself
    ASSERT_TRUE(manager->ad.IsLoaded());
    const engine::AppOpenAd shown = manager->ad;
    const double shownAt = engine::Time::time();
    manager->ShowAppOpenAd();
    manager->ShowAppOpenAd();
    ASSERT_TRUE(Until([] { return Sdk().CurrentPresentation().has_value(); }, 1.0));
    // While it is up the main thread goes on: the impression's load brings a fresh ad.
    ASSERT_TRUE(Until(
        [&] {
            engine::MainThreadDispatcher::Main().Drain();
            return manager->ad.IsLoaded();
        },
        1.0));
    const engine::AppOpenAd fresh = manager->ad;
    Until([] { return Sdk().CurrentPresentation()->closeable; }, 5.0);
    Sdk().ClosePresentation();
    UntilNoPresentation();
    EXPECT_EQ(Unit(kAppOpen).shows, 1);
    EXPECT_EQ(CountLogged("AppOpenAd dismissed."), 1);
    EXPECT_EQ(CountLogged("AppOpenAd presented."), 1);
    EXPECT_FALSE(shown.IsAlive());
    EXPECT_TRUE(manager->ad == fresh);
    EXPECT_TRUE(fresh.IsLoaded());
    EXPECT_EQ(Unit(kAppOpen).requests, 2);  // the impression's load; the dismissal loads nothing more
    EXPECT_TRUE(manager->IsAdAvailable());

    auto resumeAt = [&](double seconds) {
        Until([&] { return engine::Time::time() - shownAt >= seconds; }, 2.0);
        BackgroundAndBack();
        if (Until([] { return Sdk().CurrentPresentation().has_value(); }, 0.2)) {
            Until([] { return Sdk().CurrentPresentation()->closeable; }, 5.0);
            Sdk().ClosePresentation();
        }
        UntilNoPresentation();
    };
    resumeAt(0.9);
    EXPECT_EQ(Unit(kAppOpen).shows, 1);
    resumeAt(1.1);
    EXPECT_EQ(Unit(kAppOpen).shows, 2);
    EXPECT_EQ(CountLogged("AppOpenAd dismissed."), 2);
}

// An app-open ad that fails to come up: the app never pauses, the banner it hid comes back, the
// dead ad is let go without a new load, and the next return to the app loads one.
TEST_F(AdsTest, AppOpenAdThatFailsToPresentLeavesNothingBehind) {
    CreateController();
    AdMob_ZN* manager = StartAds();
    AdMob_ZN::ShowBanner(AdMob_ZN::kDefaultPosition);
    Frames(10);
    Sdk().SetUnitShowError(kAppOpen, "ad expired");
    const int pauses = engine::Application::Instance().PauseCount();
    ASSERT_TRUE(Until([] { return engine::Time::time() > AdMob_ZN::kAppOpenFirstShow + 0.5; }, 6.0));
    Frames(5);
    EXPECT_EQ(Unit(kAppOpen).shows, 0);
    EXPECT_EQ(engine::Application::Instance().PauseCount(), pauses);
    EXPECT_FALSE(AdMob_ZN::isShowingAd);
    EXPECT_FALSE(manager->ad.IsAlive());
    EXPECT_EQ(Unit(kAppOpen).requests, 1);
    std::vector<engine::BannerInfo> all;
    EXPECT_TRUE(BannerOf(kBanner, all)->visible);
    EXPECT_TRUE(AdMob_ZN::IsShownBanner);

    Sdk().SetUnitShowError(kAppOpen, "");
    BackgroundAndBack();
    EXPECT_TRUE(Logged("ad == null"));
    Frames(12);
    EXPECT_TRUE(manager->ad.IsLoaded());
    EXPECT_EQ(Unit(kAppOpen).requests, 2);
}

// A rewarded ad that fails to show pays nothing and leaves no flag set; the next request shows
// the other unit (mediation failed) or, after the toast, reloads the failed unit (all-price).
TEST_F(AdsTest, RewardedAdThatFailsToShowGrantsNothingAndTheNextRequestWorks) {
    struct Case {
        const char* failing;
        bool mediationFills;
        bool secondShows;  // the request right after the failure
    };
    const Case cases[] = {{kRewardMed, true, true}, {kRewardAll, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        SetUp();
        Controller* game = CreateController();
        engine::GameObject::Create("Rewarded")->AddComponent<RewardedAdsController>();
        SetFill(kRewardMed, c.mediationFills ? 1.0 : 0.0);
        SetFill(kAppOpen, 0.0);
        StartAds();
        Sdk().SetUnitShowError(c.failing, "ad expired");
        std::vector<bool> answers;
        auto ask = [&] {
            game->RewardedVideo([&](bool earned) { answers.push_back(earned); });
            UntilNoPresentation();
            Frames(12);
        };
        const int pauses = engine::Application::Instance().PauseCount();
        ask();
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(engine::Application::Instance().PauseCount(), pauses);
        EXPECT_FALSE(engine::Application::Instance().IsPaused());
        EXPECT_FALSE(AdMob_ZN::isInterstialAdPresent);
        EXPECT_EQ(engine::Time::timeScale(), 1.0);
        EXPECT_EQ(Unit(c.failing).shows, 0);
        EXPECT_EQ(engine::Application::Instance().ToastCount(), 0);

        Sdk().SetUnitShowError(c.failing, "");
        ask();
        EXPECT_EQ(answers, c.secondShows ? std::vector<bool>{true} : std::vector<bool>{});
        if (!c.secondShows) {
            EXPECT_EQ(engine::Application::Instance().LastToast(), "Video ad not available at this time");
            ask();  // the toast's request loaded the unit again
            EXPECT_EQ(answers, std::vector<bool>{true});
        }
        EXPECT_EQ(Unit(kRewardMed).shows + Unit(kRewardAll).shows, 1);
        TearDown();
    }
}

TEST_F(AdsTest, AdaptiveWidthFromSafeAreaAndPixelScale) {
    struct Case {
        int screenW, screenH;
        engine::RectI safe;
        float scale;
        int width;
    };
    const Case cases[] = {
        {1280, 720, {}, 0.0f, 711},                    // 720 / 400 = 1.8 pixels per dp
        {2340, 1080, {80, 0, 2180, 1080}, 0.0f, 807},  // the safe area, not the screen
        {2340, 1080, {}, 2.0f, 1170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        engine::Renderer::InitNull(c.screenW, c.screenH);
        engine::Screen::SetSafeArea(c.safe);
        auto s = Sdk().CurrentSettings();
        s.devicePixelScale = c.scale;
        Sdk().Configure(s);
        EXPECT_EQ(AdMob_ZN::AdaptiveWidth(), c.width);
        const engine::AdSize size = AdMob_ZN::ResolveSize(BannerSize::Adaptive, true);
        EXPECT_EQ(size, Sdk().AnchoredAdaptiveBannerSize(c.width));
        EXPECT_TRUE(Logged("requesting width: " + std::to_string(c.width)));
    }
}

TEST_F(AdsTest, SecondAdManagerDestroysItselfAndDestroyBannerLetsANewOneBeMade) {
    CreateController();
    AdMob_ZN* first = StartAds();
    engine::GameObject* copy = engine::GameObject::Create("Copy");
    copy->AddComponent<AdMob_ZN>();
    Frames(2);
    EXPECT_EQ(AdMob_ZN::Instance, first);
    EXPECT_EQ(Unit(kAppOpen).requests, 1);

    AdMob_ZN::ShowBanner(AdPosition::Top);
    Frames(10);
    AdMob_ZN::DestroyBanner();
    EXPECT_FALSE(AdMob_ZN::bannerView.IsAlive());
    AdMob_ZN::ShowBanner(AdPosition::Bottom);
    Frames(10);
    std::vector<engine::BannerInfo> all;
    ASSERT_NE(BannerOf(kBanner, all), nullptr);
    EXPECT_TRUE(BannerOf(kBanner, all)->visible);
    EXPECT_EQ(BannerOf(kBanner, all)->position, AdPosition::Bottom);
}

}  // namespace
}  // namespace HX::test
