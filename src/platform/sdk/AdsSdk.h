#pragma once
// Stand-in for the mobile advertising SDK: banner, interstitial, rewarded-video and app-open
// formats. Loads fill after a delay with a fill rate (drawn from a seeded generator, so a test
// sees the same fills every run); shown ads are watched at once, since there is no ad to look at.
// Every callback is raised on the SDK's own worker thread, as the real SDK does: game code must
// hand work that touches game state to the main thread (MainThreadDispatcher).
// Ad unit identifiers are the caller's settings; any non-empty identifier is accepted.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>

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

// A banner size in density-independent pixels.
struct AdSize {
    static constexpr int kFullWidth = -1;   // width: the whole screen width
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

struct BannerState {
    AdSize size = AdSize::Banner();
    AdPosition position = AdPosition::Bottom;
    bool loaded = false;
    bool visible = false;
};

class AdsSdk {
  public:
    // loaded: true with an empty error, or false with the reason.
    using LoadCallback = std::function<void(bool loaded, const std::string& error)>;

    // Raised in this order for a shown full-screen ad: opened, impression, paid, earned reward
    // (rewarded only, when the settings let it pay out), closed. Or failedToShow alone.
    struct ShowCallbacks {
        std::function<void()> opened;
        std::function<void()> impression;
        std::function<void(const std::string& currency, std::int64_t valueMicros)> paid;
        std::function<void(const std::string& rewardType, double amount)> earnedReward;
        std::function<void()> closed;
        std::function<void(const std::string& error)> failedToShow;
    };

    struct Settings {
        int initDelayMs = 0;            // Initialize to its callback [>= 0]
        int fillDelayMs = 100;          // Load to its callback [>= 0]
        double fillRate = 1.0;          // chance that a load fills [0, 1]
        std::uint32_t seed = 1;         // fill draws
        bool rewardedPaysOut = true;    // a shown rewarded video earns its reward
        float devicePixelScale = 1.0f;  // physical pixels per density-independent pixel [> 0]
        AdOrientation orientation = AdOrientation::Landscape;
        std::string paidCurrency = "USD";
        std::int64_t paidValueMicros = 1000;  // value of one shown ad, in millionths
        std::string rewardType = "coins";
        double rewardAmount = 1.0;
    };

    AdsSdk();
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    void Configure(const Settings& settings);  // also reseeds the fill draws
    Settings CurrentSettings() const;
    // Overrides the fill rate for one unit (tests: "this unit never fills").
    void SetUnitFillRate(const std::string& unitId, double fillRate);

    void Initialize(std::function<void()> onComplete);
    bool IsInitialized() const;

    // Requests an ad for the unit; `callback` reports the result. A banner unit not created yet
    // gets a standard banner at the bottom.
    void Load(AdFormat format, const std::string& unitId, LoadCallback callback);
    bool IsLoaded(AdFormat format, const std::string& unitId) const;
    // Shows a loaded full-screen ad, which is used up. A banner is made visible instead.
    void Show(AdFormat format, const std::string& unitId, ShowCallbacks callbacks);

    // Banners stay loaded while they exist; show and hide only change their visibility.
    void CreateBanner(const std::string& unitId, AdSize size, AdPosition position);
    void ShowBanner(const std::string& unitId);
    void HideBanner(const std::string& unitId);
    void SetBannerPosition(const std::string& unitId, AdPosition position);
    void DestroyBanner(const std::string& unitId);
    std::optional<BannerState> Banner(const std::string& unitId) const;

    float DevicePixelScale() const;
    // The anchored adaptive banner for a width in density-independent pixels, in the configured
    // orientation: full width, 50..90 high. {0, 0} for widths of 0 or less.
    AdSize AnchoredAdaptiveBannerSize(int width) const;

    // Opens the mediation test screen (logged and counted; nothing to show here).
    void OpenTestScreen();
    int TestScreenOpenCount() const;

    // Counters for tests: load requests made, loads not yet answered, ads shown.
    int LoadCount(AdFormat format, const std::string& unitId) const;
    int PendingLoads(AdFormat format, const std::string& unitId) const;
    int ShowCount(AdFormat format, const std::string& unitId) const;

    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        return worker_.WaitIdle(timeout);
    }
    // Drops pending callbacks, ads, banners and counters, and restores the default settings.
    void Reset();

    static AdsSdk& Instance();

  private:
    struct Unit {
        bool loaded = false;
        int loads = 0;
        int pending = 0;
        int shows = 0;
    };
    using UnitKey = std::pair<AdFormat, std::string>;

    bool DrawFill(const std::string& unitId);

    mutable std::mutex mutex_;
    Settings settings_;
    std::mt19937 random_;
    std::map<std::string, double> unitFillRates_;
    std::map<UnitKey, Unit> units_;
    std::map<std::string, BannerState> banners_;
    bool initialized_ = false;
    int testScreenOpens_ = 0;
    SdkWorker worker_;  // last: joined before the members its jobs use go away
};

const char* ToString(AdFormat format);

}  // namespace engine
