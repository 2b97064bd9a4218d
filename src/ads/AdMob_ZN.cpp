/*
 * Runs the ads through static state, with one persistent instance for the app-open ad. SDK
 * initialization leads to the first loads; later loads follow from a show request that finds
 * nothing ready, from an ad closing or from an app-open impression. SDK callbacks hand their work
 * to the main thread through OnMain, where it may find the instance gone or the state changed. The
 * IsShown flags record which banners are wanted, apart from whether they are visible, so an
 * app-open ad can hide them and RestoreBanners can bring them back. isInterstialAdPresent keeps a
 * full-screen ad from being followed by an app-open ad on the next resume.
 */
#include "ads/AdMob_ZN.h"

#include <functional>
#include <string>

#include "core/Controller.h"
#include "platform/app/Application.h"
#include "platform/app/MainThreadDispatcher.h"
#include "platform/object/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/text/Log.h"

namespace HX {
namespace {

using engine::AdEvents;
using engine::AdPosition;

// The work runs after the callback has returned, so closures passed here capture by value and
// check the instance again when they run.
void OnMain(std::function<void()> work) {
    engine::MainThreadDispatcher::Main().Post(std::move(work));
}

AdPosition ToSdk(BannerPosition p) {
    switch (p) {
        case BannerPosition::Bottom:
            return AdPosition::Bottom;
        case BannerPosition::Top:
            return AdPosition::Top;
        case BannerPosition::TopLeft:
            return AdPosition::TopLeft;
        case BannerPosition::TopRight:
            return AdPosition::TopRight;
        case BannerPosition::BottomLeft:
            return AdPosition::BottomLeft;
        case BannerPosition::BottomRight:
            return AdPosition::BottomRight;
        case BannerPosition::Center:
            return AdPosition::Center;
    }
    // Reached only by a value outside the enumerators, such as an integer cast to the enum.
    return AdPosition::Bottom;
}

// The four banner handlers do nothing; the rectangle banner's loaded handler shows it when it is
// still wanted (RequestBanner2 hides it before the load, which would swallow its first showing).
AdEvents BannerEvents(bool rectangle) {
    AdEvents e;
    e.loaded = [rectangle] {
        if (!rectangle) return;
        OnMain([] {
            // Both conditions are read when the posted work runs, not when the ad loaded:
            // OnAdsRemoved may have cleared the flag in between.
            if (AdMob_ZN::IsShownRect && AdMob_ZN::bannerView2.IsAlive()) AdMob_ZN::bannerView2.Show();
        });
    };
    e.failedToLoad = [](const std::string&) {};
    e.opening = [] {};
    e.closed = [] {};
    return e;
}

// Shared by both interstitial units. The closed handler does not know which unit it belongs to;
// HandleInterstitialClosed finds out from FloorType. A failed load only changes the status text,
// and the next readiness check asks for a new load.
AdEvents InterstitialEvents() {
    AdEvents e;
    e.loaded = [] {};
    e.failedToLoad = [](const std::string&) {
        OnMain([] { AdMob_ZN::debugmsg = "HandleInterstitialFailedToLoad event received with message"; });
    };
    e.opening = [] {};
    e.closed = [] { OnMain(&AdMob_ZN::HandleInterstitialClosed); };
    return e;
}

AdEvents RewardedEvents() {
    AdEvents e;
    e.loaded = [] {};
    e.opening = [] {};
    // Nothing was shown: the next return to the app may show its app-open ad.
    e.failedToShow = [](const std::string&) { AdMob_ZN::isInterstialAdPresent = false; };
    // The reward is granted by its own event and does not wait for the ad to close; closing only
    // leads to reloading.
    e.earnedReward = [](const std::string&, double) { OnMain(&AdMob_ZN::HandleUserEarnedReward); };
    e.closed = [] { OnMain(&AdMob_ZN::HandleRewardedAdClosed); };
    return e;
}

}  // namespace

// ---- life ----

void AdMob_ZN::Awake() {
    // A second copy leaves before it initializes the SDK or adds a pause listener, and takes its
    // whole game object with it.
    if (Instance && Instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    engine::AdsSdk::Instance().Initialize([] { OnMain(&AdMob_ZN::HandleInitCompleteAction); });
    // Positions and sizes are converted once, here. A later change to bannerPosition or bannerSize
    // does not reach adPosition or adSize, so the configuration has to be in place before this
    // runs.
    adPosition = ToSdk(bannerPosition);
    adPosition2 = ToSdk(bannerPosition2);
    adSize = ResolveSize(bannerSize, true);
    adSize2 = ResolveSize(bannerSize2, false);

    const engine::Ref<AdMob_ZN> self(this);
    pauseListener_ = engine::Application::Instance().AddPauseListener([self](bool paused) {
        if (paused) return;
        if (AdMob_ZN* m = self.get()) m->OnAppResumed();
    });
}

void AdMob_ZN::OnDestroy() {
    // A duplicate that left Awake early still holds 0 here and is not Instance, so its destruction
    // leaves the surviving manager's listener and pointer alone.
    if (pauseListener_) engine::Application::Instance().RemovePauseListener(pauseListener_);
    pauseListener_ = 0;
    if (Instance == this) Instance = nullptr;
}

void AdMob_ZN::RegisterOperations(engine::OperationTable& ops) {
    // Invoke finds its target by these strings: HandleInitCompleteAction uses "ShowAppOpenAd" and
    // ShowAppOpenAd uses "AppOpenToggle", so a rename has to change both places.
    ops.Add("ShowAppOpenAd", &AdMob_ZN::ShowAppOpenAd);
    ops.Add("AppOpenToggle", &AdMob_ZN::AppOpenToggle);
    ops.Add("LoadAdAppOpen", &AdMob_ZN::LoadAdAppOpen);
}

bool AdMob_ZN::AdsRemoved() {
    // Read from the profile at each call, so a purchase counts from the next check on without a
    // restart. A missing key reads as 0, ads not removed.
    return engine::KeyValueStore::Profile().GetInt("RemoveAds", 0) == 1;
}

int AdMob_ZN::AdaptiveWidth() {
    const engine::RectI safe = engine::Screen::safeArea();
    const float pixels =
        safe.w > 0 ? static_cast<float>(safe.w) : static_cast<float>(engine::Screen::width());
    const float scale = engine::AdsSdk::Instance().DevicePixelScale();
    // For example, a safe area 2160 pixels wide at scale 2.75 gives 785.45, hence 785. A scale of
    // zero or less would make the division meaningless, so the pixel width is used unscaled.
    return scale > 0.0f ? static_cast<int>(pixels / scale) : static_cast<int>(pixels);
}

engine::AdSize AdMob_ZN::ResolveSize(BannerSize size, bool logWidth) {
    switch (size) {
        case BannerSize::Banner:
            return engine::AdSize::Banner();
        case BannerSize::SmartBanner:
            return engine::AdSize::SmartBanner();
        case BannerSize::MediumRectangle:
            return engine::AdSize::MediumRectangle();
        case BannerSize::IABBanner:
            return engine::AdSize::IABBanner();
        case BannerSize::Leaderboard:
            return engine::AdSize::Leaderboard();
        // Adaptive is the one size that depends on the device, so it leaves the switch for the
        // width computation below.
        case BannerSize::Adaptive:
            break;
    }
    const int width = AdaptiveWidth();
    if (logWidth) engine::Log::Debug("requesting width: " + std::to_string(width));
    return engine::AdsSdk::Instance().AnchoredAdaptiveBannerSize(width);
}

void AdMob_ZN::HandleInitCompleteAction() {
    engine::Log::Debug("Initialization complete.");
    debugmsg = "Initialization complete.";
    // The purchase stops interstitials and the app-open ad from being loaded here, while the
    // rewarded units below load either way.
    if (!AdsRemoved()) {
        RequestInterstitialMediation();
        RequestInterstitial();
        if (AdMob_ZN* m = Instance) {
            m->LoadAdAppOpen();
            // The delay gives the load just started time to finish. If it has not, ShowAppOpenAd
            // finds no ad and its own load request is refused while this one is still running.
            m->Invoke("ShowAppOpenAd", kAppOpenFirstShow);
        }
    }
    CreateAndLoadRewardedAd_Mediation();
    CreateAndLoadRewardedAd();
}

// ---- banners ----

void AdMob_ZN::RequestBanner(AdPosition position) {
    // The position counts only when the banner is created. A live banner is reloaded where it
    // stands; ShowBanner moves it with SetPosition.
    if (!bannerView.IsAlive()) {
        bannerView = engine::BannerView(bannerID, adSize, position);
        bannerView.SetEvents(BannerEvents(false));
    }
    bannerView.Load(CreateAdRequest());
}

void AdMob_ZN::RequestBanner2() {
    if (!bannerView2.IsAlive()) {
        bannerView2 = engine::BannerView(Rec_bannerID, adSize2, adPosition2);
        bannerView2.SetEvents(BannerEvents(true));
    }
    bannerView2.Hide();
    bannerView2.Load(CreateAdRequest());
}

void AdMob_ZN::ShowBanner(AdPosition position) {
    IsShownBanner = true;
    // The stored position is the resolved one: with adPosition at Top, a call with BottomRight
    // stores Top. RestoreBanners can therefore pass it back and get the same place.
    if (position == kDefaultPosition) position = adPosition;
    tempAdPosition = position;
    if (bannerView.IsAlive()) {
        bannerView.SetPosition(tempAdPosition);
        bannerView.Show();
    } else {
        RequestBanner(tempAdPosition);
    }
}

void AdMob_ZN::ShowRecBanner() {
    IsShownRect = true;
    if (bannerView2.IsAlive())
        bannerView2.Show();
    else
        RequestBanner2();
}

void AdMob_ZN::RestoreBanners() {
    // Works because HideBanner and HideRecBanner leave the flags set. A banner destroyed meanwhile
    // is requested anew by the show call.
    if (IsShownBanner) ShowBanner(tempAdPosition);
    if (IsShownRect) ShowRecBanner();
}

void AdMob_ZN::HideBanner() {
    if (bannerView.IsAlive()) bannerView.Hide();
}

void AdMob_ZN::HideRecBanner() {
    if (bannerView2.IsAlive()) bannerView2.Hide();
}

// The reference goes with the object, so that the next show makes a new banner instead of acting
// on a dead one.
void AdMob_ZN::DestroyBanner() {
    if (bannerView.IsAlive()) bannerView.Destroy();
    bannerView = engine::BannerView();
}

// Hiding alone would not last: with the flags still set, RestoreBanners or the rectangle's loaded
// handler would show the banners again.
void AdMob_ZN::OnAdsRemoved() {
    HideBanner();
    HideRecBanner();
    IsShownBanner = false;
    IsShownRect = false;
}

// ---- interstitials ----

void AdMob_ZN::RequestInterstitialMediation() {
    engine::Log::Debug("Rquest Interstiail");
    // Handlers are attached only when the object is made; later calls reuse both and just load
    // again.
    if (!interstitialMediation.IsAlive()) {
        interstitialMediation = engine::InterstitialAd(inter_Mediation_ID);
        interstitialMediation.SetEvents(InterstitialEvents());
    }
    interstitialMediation.Load(CreateAdRequest());
}

void AdMob_ZN::RequestInterstitial() {
    engine::Log::Debug("Rquest Interstiail");
    if (!interstitial.IsAlive()) {
        interstitial = engine::InterstitialAd(interstitialID);
        interstitial.SetEvents(InterstitialEvents());
    }
    interstitial.Load(CreateAdRequest());
}

// More than a query: when the unit has no loaded ad, this starts a load before answering false, so
// asking early also prepares the next show. High and Meduim have no unit here and give false
// without loading.
bool AdMob_ZN::IsInterstitialReady(RequestFloorType type) {
    if (type == RequestFloorType::AllPrice) {
        if (interstitial.IsAlive() && interstitial.IsLoaded()) {
            debugmsg = "Mediation AllPrice Loaded ";
            return true;
        }
        RequestInterstitial();
        return false;
    }
    if (type == RequestFloorType::Mediation) {
        if (interstitialMediation.IsAlive() && interstitialMediation.IsLoaded()) {
            debugmsg = "Mediation Add Loaded ";
            return true;
        }
        RequestInterstitialMediation();
        return false;
    }
    return false;
}

// Tries the mediation unit first and falls back to the all-price one. With neither ready nothing
// is shown, the present flag stays as it was, and the loads started here serve a later call.
void AdMob_ZN::ShowInterstitial() {
    engine::InterstitialAd* chosen = nullptr;
    if (IsInterstitialReady(RequestFloorType::Mediation)) {
        chosen = &interstitialMediation;
        // Recorded before the show, because HandleInterstitialClosed reads it to decide which unit
        // to load again.
        FloorType = RequestFloorType::Mediation;
        debugmsg = " interstitialMediation Show ";
    } else {
        RequestInterstitialMediation();
        if (IsInterstitialReady(RequestFloorType::AllPrice)) {
            chosen = &interstitial;
            FloorType = RequestFloorType::AllPrice;
            debugmsg = " AllPrice Show ";
        } else {
            RequestInterstitial();
            return;
        }
    }
    // Raised before the show so that the resume following the ad already finds it set.
    isInterstialAdPresent = true;
    chosen->Show();
}

void AdMob_ZN::HandleInterstitialClosed() {
    if (FloorType == RequestFloorType::AllPrice)
        RequestInterstitial();
    else if (FloorType == RequestFloorType::Mediation)
        RequestInterstitialMediation();
}

// ---- rewarded videos ----

void AdMob_ZN::CreateAndLoadRewardedAd_Mediation() {
    // Each load makes a new ad object, so the handlers have to be attached again each time, before
    // the load starts.
    rewarded_mediation = engine::RewardedAd(Rewwarded_mediationID);
    rewarded_mediation.SetEvents(RewardedEvents());
    rewarded_mediation.Load(CreateAdRequest());
}

void AdMob_ZN::CreateAndLoadRewardedAd() {
    rewardedAd = engine::RewardedAd(rewardedAdID);
    rewardedAd.SetEvents(RewardedEvents());
    rewardedAd.Load(CreateAdRequest());
}

void AdMob_ZN::ShowRewardedAdmob() {
    // The flag goes up before the show: a failure to show, raised on the SDK's worker, clears it.
    if (rewarded_mediation.IsAlive() && rewarded_mediation.IsLoaded()) {
        isInterstialAdPresent = true;
        rewarded_mediation.Show();
    } else if (rewardedAd.IsAlive() && rewardedAd.IsLoaded()) {
        isInterstialAdPresent = true;
        rewardedAd.Show();
        // This branch means that the mediation unit had nothing loaded, so it is refilled at once.
        // The all-price unit now showing is left to ReloadRewardedAds, after it closes.
        CreateAndLoadRewardedAd_Mediation();
    } else {
        CreateAndLoadRewardedAd_Mediation();
        CreateAndLoadRewardedAd();
    }
}

void AdMob_ZN::HandleUserEarnedReward() {
    engine::Log::Debug("Rewarded Claimed");
    // Without a Controller the reward is logged and goes no further.
    if (Controller* game = Controller::Instance) game->ActionVideo(true);
}

void AdMob_ZN::HandleRewardedAdClosed() {
    ReloadRewardedAds();
}

void AdMob_ZN::ReloadRewardedAds() {
    if (!rewarded_mediation.IsLoaded()) CreateAndLoadRewardedAd_Mediation();
    if (!rewardedAd.IsLoaded()) CreateAndLoadRewardedAd();
}

// ---- app-open ad ----

// While ads are removed nothing is loaded: the return to the app would otherwise load one on
// its first try and show it on the next. One load at a time, and none while an unshown ad is
// held, so a load asked for by a handler never replaces a fresh ad.
void AdMob_ZN::LoadAdAppOpen() {
    if (AdsRemoved() || appOpenLoading_) return;
    if (ad.IsAlive() && ad.IsLoaded()) return;
    // Set before the request goes out and cleared only in the posted result, so calls in between
    // are turned away.
    appOpenLoading_ = true;
    const engine::Ref<AdMob_ZN> self(this);
    engine::AppOpenAd::Load(AppOpen_ID, engine::AdOrientation::Landscape, CreateAdRequest(),
                            [self](engine::AppOpenAd loaded, const std::string& error) {
                                OnMain([self, loaded, error] {
                                    AdMob_ZN* m = self.get();
                                    // With the component destroyed during the load, the result is
                                    // dropped; there is no instance left to store the ad.
                                    if (!m) return;
                                    // Cleared ahead of the failure check, since a failed load that
                                    // left it set would block later loads for good.
                                    m->appOpenLoading_ = false;
                                    if (!loaded.IsAlive()) {
                                        engine::Log::Debug("Failed to load the ad. (reason: " + error + ")");
                                        return;
                                    }
                                    m->StoreAppOpenAd(loaded);
                                    engine::Log::Debug("End Request  ");
                                });
                            });
}

// The handlers go on the ad once, when it is stored, and act on their own ad: the impression's
// load may already have put a fresh ad in `ad` by the time the shown one is dismissed.
void AdMob_ZN::StoreAppOpenAd(engine::AppOpenAd loaded) {
    ad = loaded;
    // The age that IsAdAvailable measures starts when the ad is stored, not when it was requested.
    loadTime = engine::Clock::UtcNow();
    const engine::Ref<AdMob_ZN> self(this);
    // The handlers hold the ad's id, not the ad: the ad owns its handlers.
    const std::uint64_t id = loaded.Id();
    AdEvents e;
    e.dismissed = [self, id] {
        // Changed directly on the SDK's thread, so that ShowAppOpenAd sees it without waiting for
        // the posted work.
        isShowingAd = false;
        OnMain([self, id] {
            // Static, and placed before the instance check: the banners come back even if the
            // component is gone.
            RestoreBanners();
            engine::Log::Debug("AppOpenAd dismissed.");
            AdMob_ZN* m = self.get();
            if (!m) return;
            // The dismissed ad is let go first, so that it cannot count as a held ad in the load
            // request that follows.
            m->ForgetAppOpenAd(id);
            m->LoadAdAppOpen();
        });
    };
    e.failedToPresent = [self, id](const std::string&) {
        isShowingAd = false;
        // The show hid the banners: an ad that never came up must not leave them hidden.
        OnMain([self, id] {
            RestoreBanners();
            // No load is started here; the next ShowAppOpenAd that finds no ad asks for one.
            if (AdMob_ZN* m = self.get()) m->ForgetAppOpenAd(id);
        });
    };
    e.presented = [] {
        isShowingAd = true;
        OnMain([] { engine::Log::Debug("AppOpenAd presented."); });
    };
    e.impression = [self] {
        OnMain([self] {
            engine::Log::Debug("AppOpenAd recorded an impression.");
            // Prepares the next ad while this one is on screen. If the load is refused or fails,
            // the dismissal tries again.
            if (AdMob_ZN* m = self.get()) m->LoadAdAppOpen();
        });
    };
    e.paid = [](const std::string& currency, std::int64_t value) {
        OnMain([currency, value] {
            engine::Log::Debug("AppOpenAd received a paid event. (currency: " + currency +
                               ", value: " + std::to_string(value));
        });
    };
    ad.SetEvents(std::move(e));
}

// Destroys the app-open ad `id` (the one on screen, or the stored one) and clears its reference;
// a fresher ad stored meanwhile stays.
void AdMob_ZN::ForgetAppOpenAd(std::uint64_t id) {
    // Both references can name the same ad, so both are checked. Say ad 7 is on screen and its
    // impression has stored ad 8: forgetting 7 clears shownAd_ and leaves 8 in `ad`.
    if (shownAd_.IsAlive() && shownAd_.Id() == id) {
        shownAd_.Destroy();
        shownAd_ = engine::AppOpenAd();
    }
    if (ad.IsAlive() && ad.Id() == id) {
        ad.Destroy();
        ad = engine::AppOpenAd();
    }
}

bool AdMob_ZN::IsAdAvailable() const {
    // The limit itself is excluded: an ad aged 3.9 hours counts as available, one aged exactly 4
    // does not.
    return ad.IsAlive() && (engine::Clock::UtcNow() - loadTime).TotalHours() < kAppOpenMaxAgeHours;
}

void AdMob_ZN::ShowAppOpenAd() {
    if (AdsRemoved()) return;
    if (isShowingAd) {
        engine::Log::Debug("ISShowingAd");
        return;
    }
    if (!ad.IsAlive()) {
        engine::Log::Debug("ad == null");
        // Nothing appears this time; the load serves a later resume.
        LoadAdAppOpen();
        return;
    }
    // False for kAppOpenGap after a show, until the invoked AppOpenToggle sets it again. This
    // spaces out shows when resumes come close together.
    if (!toggle) return;
    // Kept apart from `ad`, which a load begun by the impression may replace while this ad is
    // still on screen.
    shownAd_ = ad;
    ad.Show();
    toggle = false;
    Invoke("AppOpenToggle", kAppOpenGap);
    // Only the views are hidden. The wanted flags stay set, and the dismissed and failedToPresent
    // handlers restore the banners from them.
    HideBanner();
    HideRecBanner();
}

// The flag is used up by one resume: after an interstitial the first return clears it and shows
// nothing, and the second may show an app-open ad.
void AdMob_ZN::OnAppResumed() {
    if (!isInterstialAdPresent)
        ShowAppOpenAd();
    else
        isInterstialAdPresent = false;
}

// Resets static ad state only; unit identifiers, the configured positions and sizes, Instance and
// the instance's own app-open fields keep their values.
void AdMob_ZN::ResetForTests() {
    bannerView = {};
    bannerView2 = {};
    interstitial = {};
    interstitialMediation = {};
    rewardedAd = {};
    rewarded_mediation = {};
    adSize = adSize2 = {};
    adPosition = adPosition2 = AdPosition::Bottom;
    FloorType = RequestFloorType::Mediation;
    debugmsg.clear();
    isShowingAd = false;
    isInterstialAdPresent = false;
    IsShownBanner = false;
    IsShownRect = false;
    tempAdPosition = kDefaultPosition;
    outputMessage_.clear();
}

}  // namespace HX
