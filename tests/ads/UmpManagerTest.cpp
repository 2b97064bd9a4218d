#include "ads/UmpManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ads/AdsFixture.h"
#include "platform/sdk/ConsentService.h"

namespace HX::test {
namespace {

// Consent first, then the ad manager: its object stays inactive, so nothing loads, until the
// consent service's answer (and the form, where one is shown) is through.
TEST_F(AdsTest, ConsentSettlesBeforeTheAdManagerStarts) {
    struct Case {
        engine::DebugGeography geography;
        engine::CloseMode answer;
        int formShows;
        bool personalised;
    };
    const Case cases[] = {
        {engine::DebugGeography::Regulated, engine::CloseMode::Watch, 1, true},   // "Consent"
        {engine::DebugGeography::Regulated, engine::CloseMode::Early, 1, false},  // "Do not consent"
        {engine::DebugGeography::NotRegulated, engine::CloseMode::Watch, 0, true},
    };
    const std::string state =
        (std::filesystem::temp_directory_path() / ("stagmire-ump-" + std::to_string(::getpid()))).string();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.geography) * 10 + static_cast<int>(c.answer));
        SetUp();
        engine::ConsentService& consent = engine::ConsentService::Instance();
        consent.SetStatePath(state);
        consent.Reset();
        auto s = Sdk().CurrentSettings();
        s.closeMode = c.answer;
        Sdk().Configure(s);
        CreateController();
        engine::GameObject* manager = engine::GameObject::Create("AdsManager");
        manager->SetActive(false);
        manager->AddComponent<AdsIds_ZN>()->Admob_AppOpen_ID = kAppOpen;
        manager->AddComponent<AdMob_ZN>();
        auto* ump = engine::GameObject::Create("UmpManager")->AddComponent<UmpManager>();
        ump->debugGeography = c.geography;
        ump->adsManager = manager;

        if (c.formShows) {  // the form is up: no ad yet
            ASSERT_TRUE(Until([] { return Sdk().CurrentPresentation().has_value(); }, 5.0));
            EXPECT_FALSE(manager->activeSelf());
            EXPECT_FALSE(Sdk().IsInitialized());
        }
        Until([&] { return ump->done; }, 30.0);
        EXPECT_TRUE(manager->activeSelf());
        Frames(30);
        consent.WaitIdle();
        EXPECT_EQ(consent.FormShowCount(), c.formShows);
        EXPECT_EQ(consent.Personalised(), c.personalised);
        EXPECT_TRUE(Sdk().IsInitialized());
        EXPECT_EQ(Unit(kAppOpen).requests, 1);
        Frames(300);  // the form loads again after its dismissal, but is not shown again
        EXPECT_EQ(consent.FormShowCount(), c.formShows);
        consent.Reset();
        TearDown();
    }
}

}  // namespace
}  // namespace HX::test
