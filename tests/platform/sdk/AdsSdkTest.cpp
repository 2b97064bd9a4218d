/*
 * Exercises the ad objects in two settings. The first fixture steps the SDK clock by hand and
 * waits for the worker after each step, so load delays, fill decisions and callbacks are checked
 * without real waiting. The second drives the shared SDK instance through whole frames with a null
 * renderer and injected touches, to see how a presentation pauses the game, its dispatcher and its
 * audio, and in which order events arrive. Both can log callbacks in a Recorder, which takes a
 * lock because the worker raises ad events while the test thread reads them.
 */
#include "platform/sdk/AdsSdk.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/MainThreadDispatcher.h"
#include "platform/audio/AudioMixer.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

// Collects what the callbacks report and on which thread, guarded for the worker thread.
struct Recorder {
    std::mutex mutex;
    std::vector<std::string> calls;
    // Runs parallel to calls: onMain[i] tells whether calls[i] was raised on the main thread. Note
    // appends to both under one lock, so the indexes stay matched.
    std::vector<bool> onMain;
    // Taken at construction, so the recorder has to be built on the thread that counts as main.
    std::thread::id main = std::this_thread::get_id();

    void Note(std::string call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
        onMain.push_back(std::this_thread::get_id() == main);
    }
    // Returns a copy made under the lock, so the caller can compare it while the worker goes on
    // adding.
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }
    // The lambdas keep a plain pointer to this recorder, so it must outlive any event that can
    // still fire. Arguments are folded into the text, which lets a test compare the whole sequence
    // as strings.
    AdEvents Events() {
        AdEvents e;
        e.loaded = [this] { Note("loaded"); };
        e.failedToLoad = [this](const std::string& error) { Note("failed: " + error); };
        e.opening = [this] { Note("opening"); };
        e.closed = [this] { Note("closed"); };
        e.failedToShow = [this](const std::string& error) { Note("failed to show: " + error); };
        e.earnedReward = [this](const std::string& type, double amount) {
            // The cast cuts the amount to a whole number, so 1.0 is logged as "earned coins 1".
            Note("earned " + type + " " + std::to_string(static_cast<int>(amount)));
        };
        e.presented = [this] { Note("presented"); };
        e.impression = [this] { Note("impression"); };
        e.paid = [this](const std::string& currency, std::int64_t micros) {
            Note("paid " + currency + " " + std::to_string(micros));
        };
        e.failedToPresent = [this](const std::string& error) { Note("failed to present: " + error); };
        e.dismissed = [this] { Note("dismissed"); };
        return e;
    }
};

// The SDK clock is stepped by the test; the worker thread is the real one.
class AdsSdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SdkClock::Reset();
        SdkClock::SetStepped(true);
        sdk.Configure(AdsSdk::Settings{});  // fills after 100 ms
    }
    // The clock is reached through static functions and outlives the fixture. Without the reset,
    // stepped time would carry over into the next test.
    void TearDown() override { SdkClock::Reset(); }

    // Moves the clock, then blocks until the worker has run the jobs that fell due, so results can
    // be read right after. A failed ASSERT here leaves just this helper; the test itself goes on.
    void Advance(double seconds) {
        SdkClock::Advance(seconds);
        ASSERT_TRUE(SdkWorker::WaitForDueJobs());
    }

    AdsSdk sdk;
};

TEST_F(AdsSdkTest, LoadRulesByObjectState) {
    enum class State { Fresh, Loading, Loaded, Dead, NeverFills };
    struct Case {
        const char* name;
        State state;
        int pendingAfterCall;
        std::vector<std::string> answers;  // raised by the call under test
        int requests, fills, failures;
    };
    // Requests count each Load on a live object, while fills count ads delivered. A second Load
    // during a load gives 2 requests but one fill and one answer. A loaded object also counts 2
    // requests and answers again, with nothing pending and no new fill. A dead object counts
    // nothing.
    const Case cases[] = {
        {"fresh object", State::Fresh, 1, {"loaded"}, 1, 1, 0},
        {"load in flight joins it", State::Loading, 1, {"loaded"}, 2, 1, 0},
        {"loaded object keeps its ad", State::Loaded, 0, {"loaded"}, 2, 1, 0},
        {"dead object", State::Dead, 0, {}, 0, 0, 0},
        {"unit that never fills", State::NeverFills, 1, {"failed: no fill"}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A unit of its own for each case keeps the counters of earlier cases out of the sums.
        const std::string unit = std::string("unit-") + c.name;
        if (c.state == State::NeverFills) sdk.SetUnitFillRate(unit, 0.0);
        InterstitialAd ad(sdk, unit);
        Recorder r;
        ad.SetEvents(r.Events());
        if (c.state == State::Loading) ad.Load();
        if (c.state == State::Loaded) {
            ad.Load();
            Advance(0.1);
            ASSERT_TRUE(ad.IsLoaded());
        }
        if (c.state == State::Dead) ad.Destroy();
        // The Loaded case has already logged one "loaded" during its preparation, so only entries
        // past this index belong to the call under test.
        const size_t before = r.Calls().size();

        ad.Load();
        EXPECT_EQ(sdk.Counters(unit).pending, c.pendingAfterCall);
        EXPECT_EQ(r.Calls().size(), before);  // never inside the call
        Advance(0.05);                        // short of the fill delay
        EXPECT_EQ(r.Calls().size(), before);
        Advance(0.05);
        // The loop over onMain below reads it without the lock, so it has to stay behind this
        // wait.
        ASSERT_TRUE(sdk.WaitIdle());

        const auto calls = r.Calls();
        EXPECT_EQ(std::vector<std::string>(calls.begin() + before, calls.end()), c.answers);
        for (bool main : r.onMain) EXPECT_FALSE(main);
        const AdUnitCounters counters = sdk.Counters(unit);
        EXPECT_EQ(counters.pending, 0);
        EXPECT_EQ(counters.requests, c.requests);
        EXPECT_EQ(counters.fills, c.fills);
        EXPECT_EQ(counters.failures, c.failures);
        EXPECT_EQ(ad.IsAlive(), c.state != State::Dead);
        if (c.state == State::NeverFills) {
            EXPECT_EQ(counters.lastError, "no fill");
        }
    }
}

TEST_F(AdsSdkTest, TwoAppOpenAdsOfOneUnitAreTwoObjects) {
    // The load callbacks append on the worker, hence the lock. The test thread reads ads without
    // it, but only after Advance has waited for the due jobs.
    std::mutex m;
    std::vector<AppOpenAd> ads;
    for (int i = 0; i < 2; ++i)
        AppOpenAd::Load(sdk, "test-appopen", AdOrientation::Landscape, {},
                        [&](AppOpenAd ad, const std::string& e) {
                            EXPECT_EQ(e, "");
                            std::lock_guard lock(m);
                            ads.push_back(ad);
                        });
    // Two loads of one unit stay separate here, unlike a repeated Load on one interstitial object,
    // which joins the load in flight.
    EXPECT_EQ(sdk.Counters("test-appopen").pending, 2);
    Advance(0.1);
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_FALSE(ads[0] == ads[1]);
    EXPECT_NE(ads[0].Id(), ads[1].Id());

    // Destroying one leaves the other; the dead one raises nothing.
    Recorder r;
    ads[0].SetEvents(r.Events());
    ads[0].Destroy();
    ads[0].Show();
    ASSERT_TRUE(sdk.WaitIdle());
    EXPECT_TRUE(r.Calls().empty());
    EXPECT_FALSE(ads[0].IsAlive());
    // The id turns to 0 on destruction, so ids have to be compared while both ads are alive.
    EXPECT_EQ(ads[0].Id(), 0u);
    EXPECT_TRUE(ads[1].IsLoaded());
    EXPECT_EQ(sdk.Counters("test-appopen").fills, 2);
}

TEST_F(AdsSdkTest, FillsFollowTheRateAndTheSeed) {
    // Loads 40 ads with the given seed and returns which of them filled. The unit name carries the
    // seed, so two runs with the same seed add to the same counters.
    auto fills = [this](std::uint32_t seed) {
        AdsSdk::Settings settings;
        settings.fillRate = 0.5;
        settings.seed = seed;
        // Configuring again has to restart the random sequence; if it went on from the last run,
        // the second run with seed 7 would differ from the first.
        sdk.Configure(settings);
        std::vector<RewardedAd> ads;
        for (int i = 0; i < 40; ++i) {
            ads.emplace_back(sdk, "test-rewarded-" + std::to_string(seed));
            ads.back().Load();
        }
        Advance(0.1);
        std::vector<bool> loaded;
        for (auto& ad : ads) loaded.push_back(ad.IsLoaded());
        return loaded;
    };
    const std::vector<bool> first = fills(7);
    EXPECT_EQ(fills(7), first);
    // At a rate of 0.5 about 20 of 40 loads should fill. The limits are wide enough not to depend
    // on the exact sequence, but they still catch a rate that is ignored.
    int filled = 0;
    for (bool f : first) filled += f;
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);
    // Two runs of 40 loads end in a fill or a failure each, which makes 80. The sum also shows
    // that Configure keeps the counters.
    EXPECT_EQ(sdk.Counters("test-rewarded-7").fills + sdk.Counters("test-rewarded-7").failures, 80);
}

TEST_F(AdsSdkTest, ShowWithoutAnAdFailsOnlyWhereTheFormatSaysSo) {
    Recorder r;
    InterstitialAd inter(sdk, "i");
    RewardedAd rewarded(sdk, "r");
    AppOpenAd dead;
    inter.SetEvents(r.Events());
    rewarded.SetEvents(r.Events());
    inter.Show();
    rewarded.Show();
    dead.Show();
    ASSERT_TRUE(sdk.WaitIdle());
    // Two live ads share the recorder, yet one entry is expected: just one of the two formats
    // reports a Show without an ad. The default-built app open ad has no events attached.
    EXPECT_EQ(r.Calls(), std::vector<std::string>{"failed to show: ad not loaded"});
    EXPECT_FALSE(sdk.CurrentPresentation());
}

TEST_F(AdsSdkTest, BannerShowsOnceLoadedUnlessHidden) {
    BannerView shown(sdk, "b1", AdSize::Banner(), AdPosition::Top);
    BannerView hidden(sdk, "b2", AdSize::Banner(), AdPosition::Bottom);
    // Hiding before the load is remembered. The ad still arrives and counts as loaded, but the
    // banner stays invisible until Show is called.
    hidden.Hide();
    shown.Load();
    hidden.Load();
    EXPECT_FALSE(sdk.Banners()[0].visible);  // not before the load answers
    Advance(0.1);
    auto banners = sdk.Banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_TRUE(banners[0].visible);
    EXPECT_FALSE(banners[1].visible);
    EXPECT_TRUE(banners[1].loaded);
    // Becoming visible through the load counts as a show, although the test never called Show on
    // this banner.
    EXPECT_EQ(sdk.Counters("b1").shows, 1);
    hidden.Show();
    EXPECT_TRUE(sdk.Banners()[1].visible);
    // Destroying a banner takes it out of the list, so b2 moves from index 1 to index 0.
    shown.Destroy();
    ASSERT_EQ(sdk.Banners().size(), 1u);
    EXPECT_EQ(sdk.Banners()[0].unitId, "b2");
}

TEST_F(AdsSdkTest, InitializeCompletesOnTheWorker) {
    // With a delay on the stepped clock "not yet" is certain; a job due at once could already have
    // run on the worker by the time the first check looks.
    AdsSdk::Settings settings;
    settings.initDelayMs = 50;
    sdk.Configure(settings);
    Recorder r;
    sdk.Initialize([&] { r.Note("initialised"); });
    // The first check comes 30 ms short of the 50 ms delay; the next step of 0.03 s lands exactly
    // on it.
    Advance(0.02);
    EXPECT_FALSE(sdk.IsInitialized());
    Advance(0.03);
    ASSERT_TRUE(sdk.WaitIdle());
    EXPECT_TRUE(sdk.IsInitialized());
    ASSERT_EQ(r.Calls().size(), 1u);
    EXPECT_FALSE(r.onMain[0]);
}

TEST_F(AdsSdkTest, AdaptiveBannerSizeFollowsWidthAndOrientation) {
    struct Case {
        AdOrientation orientation;
        int width;
        AdSize size;
    };
    // The width is kept and the height goes up in steps of 50, 60 and 90. Portrait reaches them at
    // smaller widths: 400 gives 60 and 1000 gives 90. A zero or negative width gives an empty
    // size.
    const Case cases[] = {
        {AdOrientation::Landscape, 0, {0, 0}},        {AdOrientation::Landscape, -5, {0, 0}},
        {AdOrientation::Landscape, 320, {320, 50}},   {AdOrientation::Landscape, 800, {800, 60}},
        {AdOrientation::Landscape, 2000, {2000, 90}}, {AdOrientation::Portrait, 320, {320, 50}},
        {AdOrientation::Portrait, 400, {400, 60}},    {AdOrientation::Portrait, 1000, {1000, 90}},
    };
    for (const Case& c : cases) {
        AdsSdk::Settings settings;
        settings.orientation = c.orientation;
        // The orientation is taken from the settings and not from the call, so each case
        // configures the SDK before asking.
        sdk.Configure(settings);
        EXPECT_EQ(sdk.AnchoredAdaptiveBannerSize(c.width), c.size) << c.width;
    }
}

// --- presentations, through the frame loop and the overlay ------------------------------------

class PresentationTest : public ::testing::Test {
  protected:
    // These parts are shared by the whole process, so they are reset before the overlay, the frame
    // hook and the pause listener are added.
    void SetUp() override {
        FrameLoop::Reset();
        Input::Reset();
        Application::Instance().Reset();
        MainThreadDispatcher::Main().Clear();
        AdsSdk::Instance().Reset();
        SdkClock::Reset();
        SdkClock::SetStepped(true);
        Renderer::InitNull(1280, 720);
        Screen::SetSafeArea({});
        SdkOverlay::Install();
        // Counts the frames in which the Tween phase ran. Paused frames skip it, so an unchanged
        // count shows that the game stood still.
        FrameLoop::AddHook(FramePhase::Tween, [this](double) { ++gameFrames; });
        Application::Instance().AddPauseListener(
            [this](bool paused) { r.Note(paused ? "pause" : "resume"); });
    }
    // The frame hook and the pause listener capture this fixture, so Application and FrameLoop
    // have to let go of them before it is destroyed.
    void TearDown() override {
        AdsSdk::Instance().Reset();
        Application::Instance().Reset();
        FrameLoop::Reset();
        Input::Reset();
        SdkClock::Reset();
    }
    static void Frames(int n) { FrameLoop::Run(n, 1.0 / 60.0); }
    // A tap: the finger goes down in one frame and up in the next.
    static void Tap(RectI r) {
        // Button rectangles measure y from the top and touches from the bottom, so y is flipped.
        // On the 720 high screen a button at y 100 with height 40 is tapped at 720 - 120 = 600.
        const Vec2 p(r.x + r.w * 0.5f, static_cast<float>(Screen::height()) - (r.y + r.h * 0.5f));
        Input::InjectTouch(7, TouchPhase::Began, p);
        Frames(1);
        Input::InjectTouch(7, TouchPhase::Ended, p);
        Frames(1);
    }

    Recorder r;
    int gameFrames = 0;
};

TEST_F(PresentationTest, ClosedShortOfTheCountdownAndAtItsEnd) {
    struct Case {
        PresentationKind kind;
        double tapAt;  // seconds after the presentation began
        bool closes;   // the tap closes it
        std::vector<std::string> order;
    };
    // Countdowns: 3 s before an interstitial can be closed, 5 s to a reward.
    const Case cases[] = {
        {PresentationKind::Interstitial, 2.9, false, {"pause", "opening"}},
        {PresentationKind::Interstitial, 3.0, true, {"pause", "opening", "resume", "closed"}},
        {PresentationKind::Rewarded, 4.9, true, {"pause", "opening", "resume", "closed"}},
        {PresentationKind::Rewarded, 5.0, true, {"pause", "opening", "earned coins 1", "resume", "closed"}},
        {PresentationKind::AppOpen,
         0.0,
         true,
         {"pause", "presented", "impression", "paid USD 1000", "resume", "dismissed"}},
    };
    // The two countdowns are each tried a tenth of a second short and exactly at the end. An early
    // tap leaves the interstitial up, while the rewarded ad closes at 4.9 s but without "earned
    // coins 1". The app open ad can be closed at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " at " + std::to_string(c.tapAt));
        {
            std::lock_guard lock(r.mutex);
            r.calls.clear();
            r.onMain.clear();
        }
        AdsSdk& sdk = AdsSdk::Instance();
        // Only the ad of the case's kind gets a unit. Show on the two empty ones does nothing, so
        // the three Show calls below need no branch.
        InterstitialAd inter;
        RewardedAd rewarded;
        AppOpenAd appOpen;
        if (c.kind == PresentationKind::Interstitial) {
            inter = InterstitialAd("test-inter");
            inter.SetEvents(r.Events());
            inter.Load();
        } else if (c.kind == PresentationKind::Rewarded) {
            rewarded = RewardedAd("test-rewarded");
            rewarded.SetEvents(r.Events());
            rewarded.Load();
        } else {
            AppOpenAd::Load("test-open", AdOrientation::Landscape, {},
                            [&](AppOpenAd ad, const std::string&) { appOpen = ad; });
        }
        // Seven frames are 7/60 s, about 117 ms, against a fill delay of 100 ms.
        Frames(7);  // past the fill delay
        {
            // Drops the "loaded" entry, so the log compared below starts with the presentation.
            std::lock_guard lock(r.mutex);
            r.calls.clear();
            r.onMain.clear();
        }
        // The app open object exists only once its load has answered, so its events cannot be
        // attached earlier.
        if (c.kind == PresentationKind::AppOpen) {
            ASSERT_TRUE(appOpen.IsLoaded());
            appOpen.SetEvents(r.Events());
        }
        int drained = 0;
        // Posted before the show, so it is still waiting when the pause begins and shows whether
        // the dispatcher was drained.
        MainThreadDispatcher::Main().Post([&] { ++drained; });

        inter.Show();
        rewarded.Show();
        appOpen.Show();
        EXPECT_FALSE(Application::Instance().IsPaused());  // from the next frame
        const int framesBefore = gameFrames;
        const double gameTime = Time::time();
        Frames(1);
        ASSERT_TRUE(Application::Instance().IsPaused());
        // The tap lands (goes up) at tapAt: two frames for the tap itself.
        const int wait = static_cast<int>(std::lround(c.tapAt * 60.0)) - 2;
        // For 2.9 s this waits 174 - 2 = 172 frames, and the tap uses the other two; for 3.0 s it
        // waits 178. The app open case gives -2 and taps right away.
        if (wait > 0) Frames(wait);
        Tap(SdkOverlay::ButtonsFor(c.kind).accept);
        EXPECT_EQ(Application::Instance().IsPaused(), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(gameFrames, framesBefore);  // no game frame while paused
            EXPECT_EQ(drained, 0);                // and no drain
            EXPECT_EQ(Time::time(), gameTime);    // nor game time
        }
        // A closed presentation needs one more frame for the game hook and the dispatcher to run
        // again. The wait after it lets the worker raise its remaining events.
        Frames(1);
        ASSERT_TRUE(sdk.WaitIdle());
        EXPECT_EQ(r.Calls(), c.order);
        {
            std::lock_guard lock(r.mutex);
            // Pause and resume have to be raised on the main thread and the ad events off it, so
            // each entry is checked against its own name.
            for (size_t i = 0; i < r.calls.size(); ++i)
                EXPECT_EQ(r.onMain[i], r.calls[i] == "pause" || r.calls[i] == "resume") << r.calls[i];
        }
        if (c.closes) {
            EXPECT_EQ(drained, 1);
            EXPECT_GT(gameFrames, framesBefore);
        }
        // The interstitial tapped at 2.9 s is still up here, so the SDK is reset and the pause
        // lifted by hand. A "resume" logged by this is cleared at the start of the next case.
        sdk.Reset();
        Application::Instance().SetPaused(false);
        Frames(1);
    }
}

TEST_F(PresentationTest, WatchAndEarlyCloseWithNobodyTapping) {
    struct Case {
        CloseMode mode;
        bool earned;
    };
    for (const Case& c : {Case{CloseMode::Watch, true}, Case{CloseMode::Early, false}}) {
        AdsSdk& sdk = AdsSdk::Instance();
        // Clears the counters, since both rounds use the same unit and each expects exactly one
        // show.
        sdk.Reset();
        AdsSdk::Settings s;
        s.closeMode = c.mode;
        sdk.Configure(s);
        RewardedAd ad("test-rewarded");
        ad.Load();
        Frames(7);
        ad.Show();
        // The reward countdown of 5 s takes 300 frames; three more leave room for the start and
        // the close. No touch is injected, so the close mode alone has to end the presentation.
        Frames(5 * 60 + 3);
        EXPECT_FALSE(Application::Instance().IsPaused());
        EXPECT_EQ(sdk.Counters("test-rewarded").rewards, c.earned ? 1 : 0);
        EXPECT_EQ(sdk.Counters("test-rewarded").shows, 1);
    }
}

TEST_F(PresentationTest, TheMixerHoldsEveryVoiceWhileThePresentationIsUp) {
    // 10000 samples at 1000 per second last 10 s, far more than the four seconds of frames run
    // here, so the voice cannot end by itself.
    auto clip = std::make_shared<AudioClip>("tone", 1000, 1, std::vector<float>(10000, 0.1f));  // 10 s
    const uint32_t voice = AudioMixer::Play(clip, VoiceParams{});
    Frames(60);
    const double before = AudioMixer::Time(voice);
    EXPECT_NEAR(before, 1.0, 0.02);
    AdsSdk::Instance().OpenTestScreen();
    Frames(120);  // two seconds with the test screen up
    EXPECT_TRUE(AudioMixer::AllPaused());
    // Compared exactly and not with a tolerance: a held voice must not move at all, not even in
    // the first frame after opening.
    EXPECT_EQ(AudioMixer::Time(voice), before);
    AdsSdk::Instance().ClosePresentation();
    Frames(60);
    EXPECT_FALSE(AudioMixer::AllPaused());
    // The voice goes on from where it stood. One second is added for the last 60 frames and
    // nothing for the two seconds it was held.
    EXPECT_NEAR(AudioMixer::Time(voice), before + 1.0, 0.05);
    // The mixer is static and TearDown does not reset it, so the voice has to be stopped here.
    AudioMixer::StopAll();
}

}  // namespace
}  // namespace engine
