#include "platform/sdk/AdsSdk.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

AdsSdk::Settings Quick() {
    AdsSdk::Settings settings;
    settings.fillDelayMs = 0;
    return settings;
}

// Collects what the callbacks report and from which threads, guarded for the worker thread.
struct Recorder {
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;

    void Note(std::string call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
        threads.push_back(std::this_thread::get_id());
    }
    AdsSdk::ShowCallbacks Callbacks() {
        AdsSdk::ShowCallbacks c;
        c.opened = [this] { Note("opened"); };
        c.impression = [this] { Note("impression"); };
        c.paid = [this](const std::string& currency, std::int64_t micros) {
            Note("paid " + currency + " " + std::to_string(micros));
        };
        c.earnedReward = [this](const std::string& type, double amount) {
            Note("reward " + type + " " + std::to_string(static_cast<int>(amount)));
        };
        c.closed = [this] { Note("closed"); };
        c.failedToShow = [this](const std::string& error) { Note("failed: " + error); };
        return c;
    }
};

TEST(AdsSdkTest, RewardedVideoPaysOutOnTheWorkerThread) {
    AdsSdk sdk;
    sdk.Configure(Quick());
    Recorder loads;
    sdk.Load(AdFormat::Rewarded, "test-rewarded", [&](bool loaded, const std::string& error) {
        loads.Note(loaded ? "loaded" : "failed: " + error);
    });
    ASSERT_TRUE(sdk.WaitIdle());
    ASSERT_EQ(loads.calls, std::vector<std::string>{"loaded"});
    EXPECT_NE(loads.threads[0], std::this_thread::get_id());
    ASSERT_TRUE(sdk.IsLoaded(AdFormat::Rewarded, "test-rewarded"));

    Recorder shown;
    sdk.Show(AdFormat::Rewarded, "test-rewarded", shown.Callbacks());
    ASSERT_TRUE(sdk.WaitIdle());
    EXPECT_EQ(shown.calls, (std::vector<std::string>{"opened", "impression", "paid USD 1000",
                                                     "reward coins 1", "closed"}));
    for (std::thread::id id : shown.threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(sdk.ShowCount(AdFormat::Rewarded, "test-rewarded"), 1);

    // Used up: a second show fails until the unit is loaded again.
    EXPECT_FALSE(sdk.IsLoaded(AdFormat::Rewarded, "test-rewarded"));
    Recorder again;
    sdk.Show(AdFormat::Rewarded, "test-rewarded", again.Callbacks());
    ASSERT_TRUE(sdk.WaitIdle());
    EXPECT_EQ(again.calls, std::vector<std::string>{"failed: ad not loaded"});
}

TEST(AdsSdkTest, OnlyRewardedAdsEarnAndOnlyWhenTheSettingPaysOut) {
    struct Case {
        AdFormat format;
        bool paysOut;
        bool earns;
    };
    const Case cases[] = {
        {AdFormat::Rewarded, true, true},
        {AdFormat::Rewarded, false, false},
        {AdFormat::Interstitial, true, false},
        {AdFormat::AppOpen, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.format)) + (c.paysOut ? " paying" : " not paying"));
        AdsSdk sdk;
        AdsSdk::Settings settings = Quick();
        settings.rewardedPaysOut = c.paysOut;
        sdk.Configure(settings);
        sdk.Load(c.format, "test-unit", {});
        ASSERT_TRUE(sdk.WaitIdle());
        Recorder shown;
        sdk.Show(c.format, "test-unit", shown.Callbacks());
        ASSERT_TRUE(sdk.WaitIdle());
        bool earned = false;
        for (const auto& call : shown.calls) earned = earned || call.rfind("reward", 0) == 0;
        EXPECT_EQ(earned, c.earns);
        ASSERT_FALSE(shown.calls.empty());
        EXPECT_EQ(shown.calls.back(), "closed");
    }
}

TEST(AdsSdkTest, FillFollowsTheRateAndTheSeed) {
    auto fills = [](std::uint32_t seed) {
        AdsSdk sdk;
        AdsSdk::Settings settings = Quick();
        settings.fillRate = 0.5;
        settings.seed = seed;
        sdk.Configure(settings);
        std::vector<bool> results(40);
        for (size_t i = 0; i < results.size(); ++i) {
            sdk.Load(AdFormat::Interstitial, "test-inter",
                     [&results, i](bool loaded, const std::string&) { results[i] = loaded; });
        }
        sdk.WaitIdle();
        return results;
    };
    std::vector<bool> first = fills(7);
    EXPECT_EQ(fills(7), first);  // the same seed fills the same loads
    int filled = 0;
    for (bool f : first) filled += f;
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);
}

TEST(AdsSdkTest, UnfilledAndInvalidLoadsReportWhy) {
    AdsSdk sdk;
    sdk.Configure(Quick());
    sdk.SetUnitFillRate("test-empty", 0.0);
    Recorder results;
    auto note = [&](bool loaded, const std::string& error) { results.Note(loaded ? "loaded" : error); };
    sdk.Load(AdFormat::Interstitial, "test-empty", note);
    sdk.Load(AdFormat::Interstitial, "", note);
    sdk.Load(AdFormat::Interstitial, "test-full", note);
    ASSERT_TRUE(sdk.WaitIdle());
    EXPECT_EQ(results.calls, (std::vector<std::string>{"no fill", "invalid ad unit id", "loaded"}));
    EXPECT_FALSE(sdk.IsLoaded(AdFormat::Interstitial, "test-empty"));
    EXPECT_EQ(sdk.LoadCount(AdFormat::Interstitial, "test-empty"), 1);
    EXPECT_EQ(sdk.LoadCount(AdFormat::Rewarded, "test-full"), 0);  // counted per format
}

TEST(AdsSdkTest, LoadsAnswerAfterTheFillDelay) {
    AdsSdk sdk;
    AdsSdk::Settings settings;
    settings.fillDelayMs = 200;
    sdk.Configure(settings);
    sdk.Load(AdFormat::AppOpen, "test-open", {});
    sdk.Load(AdFormat::AppOpen, "test-open", {});
    EXPECT_EQ(sdk.PendingLoads(AdFormat::AppOpen, "test-open"), 2);
    EXPECT_FALSE(sdk.IsLoaded(AdFormat::AppOpen, "test-open"));
    ASSERT_TRUE(sdk.WaitIdle());
    EXPECT_EQ(sdk.PendingLoads(AdFormat::AppOpen, "test-open"), 0);
    EXPECT_TRUE(sdk.IsLoaded(AdFormat::AppOpen, "test-open"));
}

TEST(AdsSdkTest, InitializeCompletesOnTheWorkerThread) {
    AdsSdk sdk;
    Recorder done;
    EXPECT_FALSE(sdk.IsInitialized());
    sdk.Initialize([&] { done.Note("initialised"); });
    ASSERT_TRUE(sdk.WaitIdle());
    EXPECT_TRUE(sdk.IsInitialized());
    ASSERT_EQ(done.calls.size(), 1u);
    EXPECT_NE(done.threads[0], std::this_thread::get_id());
}

TEST(AdsSdkTest, BannersKeepSizePositionAndVisibility) {
    AdsSdk sdk;
    sdk.Configure(Quick());
    sdk.CreateBanner("test-rect", AdSize::MediumRectangle(), AdPosition::TopLeft);
    sdk.Load(AdFormat::Banner, "test-rect", {});
    sdk.Load(AdFormat::Banner, "test-banner", {});  // not created: a standard banner at the bottom
    ASSERT_TRUE(sdk.WaitIdle());

    auto rect = sdk.Banner("test-rect");
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->size, AdSize::MediumRectangle());
    EXPECT_EQ(rect->position, AdPosition::TopLeft);
    EXPECT_TRUE(rect->loaded);
    EXPECT_FALSE(rect->visible);
    EXPECT_EQ(sdk.Banner("test-banner")->size, AdSize::Banner());
    EXPECT_EQ(sdk.Banner("test-banner")->position, AdPosition::Bottom);

    sdk.Show(AdFormat::Banner, "test-rect", {});
    sdk.SetBannerPosition("test-rect", AdPosition::Center);
    EXPECT_TRUE(sdk.Banner("test-rect")->visible);
    EXPECT_EQ(sdk.Banner("test-rect")->position, AdPosition::Center);
    sdk.HideBanner("test-rect");
    EXPECT_FALSE(sdk.Banner("test-rect")->visible);
    EXPECT_TRUE(sdk.Banner("test-rect")->loaded);  // hiding keeps the ad
    sdk.DestroyBanner("test-rect");
    EXPECT_FALSE(sdk.Banner("test-rect").has_value());
    EXPECT_FALSE(sdk.IsLoaded(AdFormat::Banner, "test-rect"));
}

TEST(AdsSdkTest, AdaptiveBannerSizeFollowsWidthAndOrientation) {
    struct Case {
        AdOrientation orientation;
        int width;
        AdSize size;
    };
    const Case cases[] = {
        {AdOrientation::Landscape, 0, {0, 0}},        {AdOrientation::Landscape, -5, {0, 0}},
        {AdOrientation::Landscape, 320, {320, 50}},   {AdOrientation::Landscape, 800, {800, 60}},
        {AdOrientation::Landscape, 2000, {2000, 90}}, {AdOrientation::Portrait, 320, {320, 50}},
        {AdOrientation::Portrait, 400, {400, 60}},    {AdOrientation::Portrait, 1000, {1000, 90}},
    };
    for (const Case& c : cases) {
        AdsSdk sdk;
        AdsSdk::Settings settings;
        settings.orientation = c.orientation;
        sdk.Configure(settings);
        EXPECT_EQ(sdk.AnchoredAdaptiveBannerSize(c.width), c.size) << c.width;
    }
}

TEST(AdsSdkTest, PixelScaleAndTestScreenAreSettingsAndCounts) {
    AdsSdk sdk;
    EXPECT_EQ(sdk.DevicePixelScale(), 1.0f);
    AdsSdk::Settings settings;
    settings.devicePixelScale = 2.75f;
    sdk.Configure(settings);
    EXPECT_EQ(sdk.DevicePixelScale(), 2.75f);
    settings.devicePixelScale = 0.0f;  // not a scale: falls back to 1
    sdk.Configure(settings);
    EXPECT_EQ(sdk.DevicePixelScale(), 1.0f);
    sdk.OpenTestScreen();
    EXPECT_EQ(sdk.TestScreenOpenCount(), 1);
}

}  // namespace
}  // namespace engine
