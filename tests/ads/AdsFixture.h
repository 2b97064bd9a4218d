#pragma once
// A live Controller, the ads stand-in on its stepped clock with its real worker thread, the
// overlay that runs presentations, and the ad manager's settings set to test units. Frames are
// the tests' 60 a second; the SDK answers a load after 100 ms.

#include <gtest/gtest.h>

#include <string>

#include "ads/AdMob_ZN.h"
#include "ads/AdsIds_ZN.h"
#include "ads/RewardedAdsController.h"
#include "core/ControllerFixture.h"
#include "core/RunFrames.h"
#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkOverlay.h"

namespace HX::test {

inline constexpr const char* kBanner = "test-banner";
inline constexpr const char* kRect = "test-rect";
inline constexpr const char* kInterMed = "test-inter-mediation";
inline constexpr const char* kInterAll = "test-inter-allprice";
inline constexpr const char* kRewardAll = "test-rewarded-allprice";
inline constexpr const char* kRewardMed = "test-rewarded-mediation";
inline constexpr const char* kAppOpen = "test-appopen";

class AdsTest : public ControllerTest {
  protected:
    void SetUp() override {
        ControllerTest::SetUp();
        {
            std::lock_guard lock(logMutex);
            log.clear();  // tables of cases run SetUp once per case
        }
        engine::AdsSdk::Instance().Reset();
        engine::SdkClock::Reset();
        engine::SdkClock::SetStepped(true);
        engine::Renderer::InitNull(1280, 720);
        engine::SdkOverlay::Install();
        AdMob_ZN::ResetForTests();
        engine::AdsSdk::Settings s;
        s.closeMode = engine::CloseMode::Watch;
        engine::AdsSdk::Instance().Configure(s);
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::AdsSdk::Instance().Reset();
        AdMob_ZN::ResetForTests();
        engine::SdkClock::Reset();
        engine::Screen::SetSafeArea({});
        ControllerTest::TearDown();
    }

    static engine::AdsSdk& Sdk() { return engine::AdsSdk::Instance(); }
    static engine::AdUnitCounters Unit(const char* id) { return Sdk().Counters(id); }
    static void SetFill(const char* id, double rate) { Sdk().SetUnitFillRate(id, rate); }

    // The start-up scene's ads object: settings first, then the ad manager; run until the SDK's
    // start and the first loads have been answered.
    AdMob_ZN* StartAds(BannerPosition defaultPosition = BannerPosition::Bottom,
                       BannerSize size = BannerSize::Banner) {
        engine::GameObject* go = engine::GameObject::Create("AdsManager");
        go->SetActive(false);  // as in the scene: it starts when consent is settled
        auto* ids = go->AddComponent<AdsIds_ZN>();
        ids->bannerPosition = defaultPosition;
        ids->bannerPosition2 = BannerPosition::BottomLeft;
        ids->bannerSize = size;
        ids->RectbannerSize = BannerSize::MediumRectangle;
        ids->adAppId = "test-app";
        ids->adMobBanner = kBanner;
        ids->rec_adMobBanner = kRect;
        ids->adMobInter_Mediation = kInterMed;
        ids->adMobInter = kInterAll;
        ids->adMobRewarded = kRewardAll;
        ids->admobRewarded_mediation = kRewardMed;
        ids->Admob_AppOpen_ID = kAppOpen;
        auto* manager = go->AddComponent<AdMob_ZN>();
        go->SetActive(true);
        Frames(30);
        return manager;
    }

    static void Frames(int n) { stagmire_test::RunFrames(n); }
    static bool Until(const std::function<bool()>& done, double seconds) {
        return stagmire_test::RunUntil(done, seconds);
    }
    // Runs until no presentation is up or queued (the stand-in's Watch mode closes it).
    static void UntilNoPresentation() {
        Frames(2);
        Until([] { return !Sdk().CurrentPresentation() && !engine::Application::Instance().IsPaused(); },
              20.0);
        Frames(2);
    }
    // The app goes to the background and comes back.
    static void BackgroundAndBack() {
        engine::Application::Instance().SetPaused(true);
        Frames(1);
        engine::Application::Instance().SetPaused(false);
        Frames(3);
    }
    static const engine::BannerInfo* BannerOf(const std::string& unit, std::vector<engine::BannerInfo>& all) {
        all = Sdk().Banners();
        for (const engine::BannerInfo& b : all)
            if (b.unitId == unit) return &b;
        return nullptr;
    }
    int CountLogged(const std::string& line) {
        std::lock_guard lock(logMutex);
        int n = 0;
        for (const std::string& l : log) n += l == line;
        return n;
    }
};

}  // namespace HX::test
