#pragma once
// Stand-in for the mobile advertising SDK, in test mode: banner, interstitial, rewarded-video and
// app-open ad objects, a consent service and a mediation test screen. Nothing goes to a network:
// a load fills after a delay with a fill rate drawn from a seeded generator (the same fills every
// run), and a shown full-screen ad is a test presentation on screen (SdkOverlay draws it) during
// which the app is paused.
//
// Ad objects have identity: a handle is a reference to one object, copies of the handle refer to
// the same object, and two objects of one unit are two ads. A destroyed object's handle reads as
// dead and raises nothing more.
//
// Every callback (load answers, ad events, initialisation) is raised on the SDK's worker thread,
// never inside the call that caused it, as the real SDK does: game code hands work that touches
// game state to the main thread (MainThreadDispatcher). Delays count on the SdkClock.
// Ad unit identifiers are the caller's settings; any non-empty identifier is accepted.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/render/DrawList2D.h"
#include "platform/sdk/SdkWorker.h"

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };

// Screen positions by the SDK's position codes.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

enum class AdOrientation { Portrait, Landscape };

// A banner size in density-independent pixels (dp).
struct AdSize {
    static constexpr int kFullWidth = -1;   // width: the whole safe-area width
    static constexpr int kAutoHeight = -2;  // height: chosen by the SDK for the screen

    int width = 0;
    int height = 0;

    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
    static constexpr AdSize IABBanner() { return {468, 60}; }
    static constexpr AdSize Leaderboard() { return {728, 90}; }
    static constexpr AdSize SmartBanner() { return {kFullWidth, kAutoHeight}; }
    bool operator==(const AdSize&) const = default;
};

// The targeting of a load; the test-mode SDK takes the default request only.
struct AdRequest {};

// What an ad object raises. Which events a kind raises:
//   BannerView: loaded, failedToLoad, opening (a tap on the banner), closed (back from it).
//   InterstitialAd: loaded, failedToLoad, opening, closed.
//   RewardedAd: as the interstitial, plus failedToShow and earnedReward (once, when the reward
//   countdown ends; a close before it raises only closed).
//   AppOpenAd: presented, impression, paid, failedToPresent, dismissed.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void(const std::string& error)> failedToShow;
    std::function<void(const std::string& rewardType, double amount)> earnedReward;
    std::function<void()> presented;
    std::function<void()> impression;
    std::function<void(const std::string& currency, std::int64_t valueMicros)> paid;
    std::function<void(const std::string& error)> failedToPresent;
    std::function<void()> dismissed;
};

// With nobody tapping, what a full-screen presentation (ad or consent form) does.
enum class CloseMode {
    Wait,   // stays until tapped (windowed default)
    Watch,  // closes when its countdown ends, accepting (headless default)
    Early,  // closes at once, declining
};

// Counters of one ad unit. A load asked for while the object's load is in flight joins it: it
// counts as a request but leaves `pending` at one.
struct AdUnitCounters {
    AdFormat format = AdFormat::Banner;
    bool rectangle = false;  // a banner unit whose size is the medium rectangle
    int requests = 0;        // Load calls
    int pending = 0;         // loads in flight
    int fills = 0;           // loads answered with an ad
    int failures = 0;        // loads answered with an error
    int shows = 0;           // presentations begun, banners made visible
    int rewards = 0;         // rewards earned
    std::string lastError;
};

// A banner as the overlay draws it.
struct BannerInfo {
    std::uint64_t id = 0;
    std::string unitId;
    AdSize size;  // as created (may hold kFullWidth / kAutoHeight)
    AdPosition position = AdPosition::Bottom;
    bool loaded = false;
    bool visible = false;  // loaded and not hidden
    RectI rect;            // screen pixels, +y down; empty unless visible
};

enum class PresentationKind { Interstitial, Rewarded, AppOpen, ConsentForm, TestScreen };

// The full-screen presentation on screen now, for the overlay and tests.
struct PresentationInfo {
    PresentationKind kind = PresentationKind::Interstitial;
    std::string unitId;
    bool personalised = false;
    double elapsed = 0.0;       // SdkClock seconds since it began
    double countdown = 0.0;     // seconds until the close button (interstitial) or reward
    bool closeable = false;     // the close button is there
    bool rewardEarned = false;  // rewarded: the countdown has ended
};

class AdsSdk;

namespace sdk_detail {
struct AdObject;
}

// Common to the four kinds of ad object. A default-constructed handle is dead.
class AdHandle {
  public:
    bool IsAlive() const;
    std::uint64_t Id() const;  // unique per object, 0 for a dead handle
    std::string UnitId() const;
    bool IsLoaded() const;
    // Events raised from now on; set them before Load.
    void SetEvents(AdEvents events);
    // The object is gone: its handles read as dead, pending answers and events are dropped.
    void Destroy();
    bool operator==(const AdHandle& other) const { return object_ == other.object_; }

  protected:
    AdHandle() = default;
    explicit AdHandle(std::shared_ptr<sdk_detail::AdObject> object) : object_(std::move(object)) {}
    std::shared_ptr<sdk_detail::AdObject> object_;
    friend class AdsSdk;
};

class BannerView : public AdHandle {
  public:
    BannerView() = default;
    BannerView(const std::string& unitId, AdSize size, AdPosition position);
    BannerView(AdsSdk& sdk, const std::string& unitId, AdSize size, AdPosition position);
    // Loads an ad into the banner; once loaded it shows unless Hide was called.
    void Load(AdRequest request = {});
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
};

class InterstitialAd : public AdHandle {
  public:
    InterstitialAd() = default;
    explicit InterstitialAd(const std::string& unitId);
    InterstitialAd(AdsSdk& sdk, const std::string& unitId);
    void Load(AdRequest request = {});  // in place; a loaded ad is kept
    // Presents a loaded ad (used up by it); nothing when none is loaded.
    void Show();
};

class RewardedAd : public AdHandle {
  public:
    RewardedAd() = default;
    explicit RewardedAd(const std::string& unitId);
    RewardedAd(AdsSdk& sdk, const std::string& unitId);
    void Load(AdRequest request = {});
    // Presents a loaded ad; without one, raises failedToShow.
    void Show();
};

class AppOpenAd : public AdHandle {
  public:
    using LoadDone = std::function<void(AppOpenAd ad, const std::string& error)>;

    AppOpenAd() = default;
    // Loads a new app-open ad; `done` gets it (alive and loaded) or a dead handle and the error.
    static void Load(const std::string& unitId, AdOrientation orientation, AdRequest request, LoadDone done);
    static void Load(AdsSdk& sdk, const std::string& unitId, AdOrientation orientation, AdRequest request,
                     LoadDone done);
    // Presents the ad; without one (used up), raises failedToPresent.
    void Show();

  private:
    using AdHandle::AdHandle;
    friend class AdsSdk;
};

class AdsSdk {
  public:
    struct Settings {
        int initDelayMs = 0;    // Initialize to its callback [>= 0]
        int fillDelayMs = 100;  // Load to its answer [>= 0]
        double fillRate = 1.0;  // chance that a load fills [0, 1]
        std::uint32_t seed = 1;
        // Physical pixels per dp; 0 derives it from the screen: height / referenceHeightDp, so a
        // banner keeps its share of any window.
        float devicePixelScale = 0.0f;
        float referenceHeightDp = 400.0f;  // [> 0]
        AdOrientation orientation = AdOrientation::Landscape;
        std::string paidCurrency = "USD";
        std::int64_t paidValueMicros = 1000;  // value of one shown ad, in millionths
        std::string rewardType = "coins";
        double rewardAmount = 1.0;
        double interstitialCloseDelay = 3.0;  // seconds of "Close in N" before the close button
        double rewardDelay = 5.0;             // seconds of "Reward in N s" until the reward
        double appOpenWatchClose = 2.0;       // seconds before CloseMode::Watch continues to the app
        CloseMode closeMode = CloseMode::Wait;
    };

    AdsSdk();
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    void Configure(const Settings& settings);  // also reseeds the fill draws
    Settings CurrentSettings() const;
    // Overrides the fill rate for one unit (tests: "this unit never fills").
    void SetUnitFillRate(const std::string& unitId, double fillRate);
    // From now on a loaded ad of this unit fails when shown, as an expired ad does: it is used up
    // without a presentation and raises failedToShow (rewarded) or failedToPresent (app-open);
    // an interstitial raises nothing. An empty error ends the override.
    void SetUnitShowError(const std::string& unitId, const std::string& error);

    void Initialize(std::function<void()> onComplete);
    bool IsInitialized() const;

    // Physical pixels per dp (see Settings::devicePixelScale).
    float DevicePixelScale() const;
    // The anchored adaptive banner for a width in dp, in the configured orientation: full width,
    // 50..90 high. {0, 0} for widths of 0 or less.
    AdSize AnchoredAdaptiveBannerSize(int width) const;
    // A banner size in dp with full width and auto height resolved for the screen.
    AdSize ResolveSize(AdSize size) const;
    // Where a banner of `size` at `position` goes: inside the screen's safe area, in pixels.
    RectI BannerRect(AdSize size, AdPosition position) const;

    // Opens the mediation test screen: every unit seen, its format, counters and last error.
    void OpenTestScreen();

    // Counters, by unit; a unit not seen reads as zeros.
    AdUnitCounters Counters(const std::string& unitId) const;
    std::map<std::string, AdUnitCounters> AllCounters() const;
    // Banners that exist, in creation order, with their pixel rectangles.
    std::vector<BannerInfo> Banners() const;

    // --- presentations (main thread) -----------------------------------------------------
    // Queues a full-screen presentation of something that is not an ad (the consent form).
    // `choice` runs on the main thread when it is closed (true for the accepting button), before
    // the app resumes; `closed` is raised on the worker after the resume.
    void Present(PresentationKind kind, std::function<void(bool accepted)> choice,
                 std::function<void()> closed);
    // Called once per frame by the overlay, paused or not: begins a queued presentation (pausing
    // the app), runs countdowns and the close mode.
    void Update();
    std::optional<PresentationInfo> CurrentPresentation() const;
    // A presentation is on screen or queued to begin at the next Update.
    bool HasPresentation() const;
    // A tap on the presentation's close (or accepting) button; `accept` false is "Do not consent".
    // Ignored while there is no close button.
    void ClosePresentation(bool accept = true);
    // Banner taps (the overlay calls it): logged, opening then closed raised.
    void TapBanner(std::uint64_t bannerId);

    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        return worker_.WaitIdle(timeout);
    }
    // Drops pending callbacks, presentations and counters, ends every ad object (its handles read
    // as dead, its handlers are released) and restores the default settings.
    void Reset();

    static AdsSdk& Instance();

  private:
    friend class AdHandle;
    friend class BannerView;
    friend class InterstitialAd;
    friend class RewardedAd;
    friend class AppOpenAd;

    struct Presentation {
        PresentationKind kind;
        std::shared_ptr<sdk_detail::AdObject> ad;  // none for the consent form and test screen
        std::function<void(bool)> choice;
        std::function<void()> closed;
        bool begun = false;
        std::int64_t beganMicros = 0;
        bool rewardEarned = false;
    };

    std::shared_ptr<sdk_detail::AdObject> Create(AdFormat format, const std::string& unitId);
    void Load(const std::shared_ptr<sdk_detail::AdObject>& object, std::function<void(bool)> answered = {});
    void Show(const std::shared_ptr<sdk_detail::AdObject>& object);
    void SetBannerHidden(const std::shared_ptr<sdk_detail::AdObject>& object, bool hidden);
    void Destroy(const std::shared_ptr<sdk_detail::AdObject>& object);
    // Raises one event of an object on the worker, unless the object is dead by then.
    void Raise(const std::shared_ptr<sdk_detail::AdObject>& object, std::function<void(const AdEvents&)> call,
               std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    bool DrawFill(const std::string& unitId);
    AdUnitCounters& UnitLocked(const std::string& unitId, AdFormat format);
    void Finish(bool accept);
    void EndAllObjects();
    double Scale() const;  // caller holds the mutex

    mutable std::mutex mutex_;
    Settings settings_;
    std::mt19937 random_;
    std::map<std::string, double> unitFillRates_;
    std::map<std::string, std::string> unitShowErrors_;
    std::map<std::string, AdUnitCounters> units_;
    std::vector<std::shared_ptr<sdk_detail::AdObject>> banners_;
    // Every object made, so that Reset can end them all: handlers that hold their own ad's handle
    // keep it alive until its events are dropped.
    std::vector<std::weak_ptr<sdk_detail::AdObject>> objects_;
    std::vector<Presentation> presentations_;  // the first is on screen once begun
    std::uint64_t nextId_ = 1;
    bool initialized_ = false;
    SdkWorker worker_;  // last: joined before the members its jobs use go away
};

// "banner", "interstitial", "rewarded", "appopen".
const char* ToString(AdFormat format);
// "Top", "Bottom", "TopLeft", ...
const char* ToString(AdPosition position);

}  // namespace engine
