#pragma once
// The one place where the game talks to the ads SDK: a standard and a rectangle banner, two
// interstitial units and two rewarded units (each a mediation unit, tried first, and an all-price
// unit without a floor) and one app-open ad. It keeps them loaded, shows them when the placement
// components ask, and turns an earned reward into Controller::ActionVideo(true).
//
// Almost everything is process-wide state (static): the placements and the rewarded-video
// controller call it without an instance. The instance part, on the persistent ads object of the
// start-up scene, owns the app-open ad and the return to the app.
//
// Threads: the SDK raises every callback on its worker. A callback changes at most the four
// atomic flags below itself; everything else it does is posted whole to the main-thread
// dispatcher, in the order the callbacks came. All other members are main-thread only.

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/text/DateTime.h"

namespace HX {

enum class BannerPosition : int32_t {
    Bottom = 0,
    Top = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

enum class BannerSize : int32_t {
    Banner = 0,
    SmartBanner = 1,
    MediumRectangle = 2,
    IABBanner = 3,
    Leaderboard = 4,
    Adaptive = 5
};

class AdMob_ZN : public engine::Component {
  public:
    enum class RequestFloorType : int32_t { Mediation = 0, High = 1, Meduim = 2, AllPrice = 3 };

    // ShowBanner's position 5 (bottom right) stands for the configured default position.
    static constexpr engine::AdPosition kDefaultPosition = engine::AdPosition::BottomRight;
    static constexpr double kAppOpenFirstShow =
        4.0;                                    // game seconds from the SDK's start to the first app-open ad
    static constexpr double kAppOpenGap = 1.0;  // game seconds between two app-open shows
    static constexpr double kAppOpenMaxAgeHours = 4.0;

    static inline AdMob_ZN* Instance = nullptr;  // the first one; a second copy destroys itself

    // ---- configuration, filled by AdsIds_ZN ----
    static inline BannerPosition bannerPosition = BannerPosition::Bottom;   // standard banner
    static inline BannerPosition bannerPosition2 = BannerPosition::Bottom;  // rectangle banner
    static inline BannerSize bannerSize = BannerSize::Adaptive;
    static inline BannerSize bannerSize2 = BannerSize::MediumRectangle;
    static inline std::string bannerID;
    static inline std::string Rec_bannerID;
    static inline std::string appId;  // stored only
    static inline std::string inter_Mediation_ID;
    static inline std::string interstitialID;
    static inline std::string rewardedAdID;
    static inline std::string Rewwarded_mediationID;
    static inline std::string AppOpen_ID;

    // ---- process-wide state ----
    static inline engine::BannerView bannerView;                 // standard banner, made on first request
    static inline engine::BannerView bannerView2;                // rectangle banner
    static inline engine::InterstitialAd interstitial;           // all-price
    static inline engine::InterstitialAd interstitialMediation;  // made once, reloaded in place
    static inline engine::RewardedAd rewardedAd;                 // all-price; a new one per load
    static inline engine::RewardedAd rewarded_mediation;
    static inline engine::AdSize adSize, adSize2;
    static inline engine::AdPosition adPosition = engine::AdPosition::Bottom;
    static inline engine::AdPosition adPosition2 = engine::AdPosition::Bottom;
    static inline RequestFloorType FloorType = RequestFloorType::Mediation;  // the interstitial shown last
    static inline std::string debugmsg;                  // the latest ad status, for MsgController
    static inline std::atomic<bool> isShowingAd{false};  // an app-open ad is on screen
    // An interstitial or rewarded ad was shown since the last resume: the next resume shows no
    // app-open ad.
    static inline std::atomic<bool> isInterstialAdPresent{false};
    static inline std::atomic<bool> IsShownBanner{
        false};  // meant to be visible (restored after an app-open ad)
    static inline std::atomic<bool> IsShownRect{false};
    static inline engine::AdPosition tempAdPosition =
        kDefaultPosition;  // last position of the standard banner

    static void SetOutputMessage(const std::string& message) { outputMessage_ = message; }

    // ---- instance: the app-open ad ----
    engine::AppOpenAd ad;       // loaded and not shown yet, or the one on screen; dead for none
    engine::DateTime loadTime;  // UTC, when `ad` loaded
    bool toggle = true;         // an app-open ad may be shown now

    void Awake() override;
    void OnDestroy() override;
    static void RegisterOperations(engine::OperationTable& ops);

    // Banners
    static void RequestBanner(engine::AdPosition position);
    static void RequestBanner2();
    static void ShowBanner(engine::AdPosition position);
    static void ShowRecBanner();
    static void HideBanner();
    static void HideRecBanner();
    static void Dummy_HideBanner() { HideBanner(); }
    static void Dummy_HideRecBanner() { HideRecBanner(); }
    static void DestroyBanner();
    // The banners meant to be visible come back (after an app-open ad, shown or failed).
    static void RestoreBanners();

    // Interstitials
    static void RequestInterstitialMediation();
    static void RequestInterstitial();
    static bool IsInterstitialReady(RequestFloorType type);
    static void ShowInterstitial();

    // Rewarded videos
    static void CreateAndLoadRewardedAd_Mediation();
    static void CreateAndLoadRewardedAd();
    static void ShowRewardedAdmob();
    // Loads each rewarded unit that holds no loaded ad (after a close, or a request that found none).
    static void ReloadRewardedAds();

    static engine::AdRequest CreateAdRequest() { return {}; }

    // App-open ad
    void LoadAdAppOpen();
    void ShowAppOpenAd();
    void AppOpenToggle() { toggle = true; }
    bool IsAdAvailable() const;

    // The player bought the removal of ads: both banners go and stay hidden (the app-open ad is
    // refused from now on by LoadAdAppOpen and ShowAppOpenAd). Rewarded ads go on.
    static void OnAdsRemoved();

    // The width in dp that an adaptive banner is asked for: the safe area's width (the screen's
    // when the safe area is empty) over the device pixel scale, truncated.
    static int AdaptiveWidth();
    static engine::AdSize ResolveSize(BannerSize size, bool logWidth);

    // Back to the state of a fresh process (tests).
    static void ResetForTests();

    // The SDK callbacks, run on the main thread.
    static void HandleInitCompleteAction();
    static void HandleInterstitialClosed();
    static void HandleUserEarnedReward();
    static void HandleRewardedAdClosed();

  private:
    static bool AdsRemoved();
    void StoreAppOpenAd(engine::AppOpenAd loaded);
    void ForgetAppOpenAd(std::uint64_t id);
    void OnAppResumed();

    static inline std::string outputMessage_;  // written, never read
    engine::AppOpenAd shownAd_;                // the ad last shown, until its dismissal or failure
    int pauseListener_ = 0;
    bool appOpenLoading_ = false;
};

}  // namespace HX
