/*
 * Simulates an ad service inside the program. Handles such as BannerView share an AdObject and
 * pass their calls to the AdsSdk, which changes state under mutex_ and delivers answers as jobs on
 * worker_. Load decides by a random draw whether an ad fills; Show puts a full-screen ad into the
 * same queue that Present uses for screens without an ad. Update moves the front of that queue on
 * by one step per call, pausing the application while it is up, and Finish removes it and resumes.
 * Handlers run on copies taken under the lock, after it is released, so they may call back into
 * the SDK.
 */
#include "platform/sdk/AdsSdk.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Application.h"
#include "platform/render/Screen.h"
#include "platform/sdk/ConsentService.h"
#include "platform/sdk/SdkClock.h"
#include "platform/text/Log.h"

namespace engine {

namespace sdk_detail {

// One ad object. Everything but the constants is guarded by the owning SDK's mutex.
struct AdObject {
    // A plain pointer through which handles reach the mutex, so a handle that still has an object
    // may be used only while its SDK exists.
    AdsSdk* sdk = nullptr;
    std::uint64_t id = 0;
    AdFormat format = AdFormat::Banner;
    std::string unit;
    // Goes from true to false once, in Destroy or EndAllObjects, and is not set back. Jobs already
    // queued test it when they run.
    bool alive = true;
    // Set by a fill. A full-screen ad loses it at the next show, even a failed one; a banner keeps
    // it until it is destroyed.
    bool loaded = false;
    // True while a load job is queued; further loads join that job instead of posting their own.
    bool loading = false;
    bool hidden = false;  // banners: Hide was called
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    AdEvents events;
};

}  // namespace sdk_detail

using sdk_detail::AdObject;

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appopen";
    }
    // Reached only by a value outside the enumerators. With no default label in the switch,
    // compilers can warn when a new format is not handled.
    return "unknown";
}

const char* ToString(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    return "Bottom";
}

// --- handles ---------------------------------------------------------------------------------

bool AdHandle::IsAlive() const {
    if (!object_) return false;
    std::lock_guard lock(object_->sdk->mutex_);
    return object_->alive;
}

std::uint64_t AdHandle::Id() const {
    // IsAlive takes the lock itself. The id is read without it, which works because it does not
    // change after Create.
    return IsAlive() ? object_->id : 0;
}

std::string AdHandle::UnitId() const {
    // Still answers after Destroy, since the unit is fixed at creation; that is also why no lock
    // is needed.
    return object_ ? object_->unit : std::string();
}

bool AdHandle::IsLoaded() const {
    if (!object_) return false;
    std::lock_guard lock(object_->sdk->mutex_);
    return object_->alive && object_->loaded;
}

void AdHandle::SetEvents(AdEvents events) {
    if (!object_) return;
    std::lock_guard lock(object_->sdk->mutex_);
    // Queued jobs read the handlers when they run, so handlers set after Load still get its
    // answer. A destroyed ad takes none, because nothing would release them afterwards.
    if (object_->alive) object_->events = std::move(events);
}

void AdHandle::Destroy() {
    if (object_) object_->sdk->Destroy(object_);
}

BannerView::BannerView(const std::string& unitId, AdSize size, AdPosition position)
    : BannerView(AdsSdk::Instance(), unitId, size, position) {}

BannerView::BannerView(AdsSdk& sdk, const std::string& unitId, AdSize size, AdPosition position)
    : AdHandle(sdk.Create(AdFormat::Banner, unitId)) {
    // Create locks the same mutex itself, so the lock is taken only after it has returned.
    std::lock_guard lock(sdk.mutex_);
    object_->size = size;
    object_->position = position;
    AdUnitCounters& unit = sdk.UnitLocked(unitId, AdFormat::Banner);
    // The flag belongs to the unit, not the banner: the banner created last for a unit decides it.
    unit.rectangle = size == AdSize::MediumRectangle();
    // This is a strong reference, unlike the weak one in objects_. The banner stays listed after
    // its handle is gone, until Destroy or EndAllObjects removes it.
    sdk.banners_.push_back(object_);
}

void BannerView::Load(AdRequest) {
    // The request's contents play no part in the answer; this holds for the other formats too.
    if (object_) object_->sdk->Load(object_);
}

void BannerView::Show() {
    if (object_) object_->sdk->SetBannerHidden(object_, false);
}

void BannerView::Hide() {
    if (object_) object_->sdk->SetBannerHidden(object_, true);
}

void BannerView::SetPosition(AdPosition position) {
    if (!object_) return;
    std::lock_guard lock(object_->sdk->mutex_);
    // Needs no further notice: Banners works out the rectangle anew on each call.
    object_->position = position;
}

InterstitialAd::InterstitialAd(const std::string& unitId) : InterstitialAd(AdsSdk::Instance(), unitId) {}
InterstitialAd::InterstitialAd(AdsSdk& sdk, const std::string& unitId)
    : AdHandle(sdk.Create(AdFormat::Interstitial, unitId)) {}

void InterstitialAd::Load(AdRequest) {
    if (object_) object_->sdk->Load(object_);
}

void InterstitialAd::Show() {
    if (object_) object_->sdk->Show(object_);
}

RewardedAd::RewardedAd(const std::string& unitId) : RewardedAd(AdsSdk::Instance(), unitId) {}
RewardedAd::RewardedAd(AdsSdk& sdk, const std::string& unitId)
    : AdHandle(sdk.Create(AdFormat::Rewarded, unitId)) {}

void RewardedAd::Load(AdRequest) {
    if (object_) object_->sdk->Load(object_);
}

void RewardedAd::Show() {
    if (object_) object_->sdk->Show(object_);
}

void AppOpenAd::Load(const std::string& unitId, AdOrientation orientation, AdRequest request, LoadDone done) {
    Load(AdsSdk::Instance(), unitId, orientation, request, std::move(done));
}

void AppOpenAd::Load(AdsSdk& sdk, const std::string& unitId, AdOrientation, AdRequest, LoadDone done) {
    std::shared_ptr<AdObject> object = sdk.Create(AdFormat::AppOpen, unitId);
    // The caller has no handle yet, so the callback's own reference keeps the object until the
    // answer. The callback gets either a usable ad with an empty error or an empty handle with the
    // unit's last error. Load calls it without the lock, so it can be taken here.
    sdk.Load(object, [object, done = std::move(done)](bool filled) {
        if (!done) return;
        std::string error;
        if (!filled) {
            std::lock_guard lock(object->sdk->mutex_);
            error = object->sdk->units_[object->unit].lastError;
        }
        done(filled ? AppOpenAd(object) : AppOpenAd(), error);
    });
}

void AppOpenAd::Show() {
    if (object_) object_->sdk->Show(object_);
}

// --- the SDK -----------------------------------------------------------------------------------

AdsSdk::AdsSdk() : random_(settings_.seed), worker_("ads sdk") {}

AdsSdk::~AdsSdk() {
    worker_.Cancel();
    // Breaks the cycle of an object whose handlers hold a handle to that same object.
    EndAllObjects();  // handlers that hold their own ad would otherwise keep it for good
}

void AdsSdk::Configure(const Settings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
    settings_.fillRate = std::clamp(settings_.fillRate, 0.0, 1.0);
    settings_.initDelayMs = std::max(settings_.initDelayMs, 0);
    settings_.fillDelayMs = std::max(settings_.fillDelayMs, 0);
    // Written as a negated comparison so that NaN is caught as well as negative values. A scale of
    // 0 means that Scale derives it from the screen height.
    if (!(settings_.devicePixelScale >= 0.0f)) settings_.devicePixelScale = 0.0f;
    // Scale divides by this height, so it has to be above zero.
    if (!(settings_.referenceHeightDp > 0.0f)) settings_.referenceHeightDp = 400.0f;
    // Starts the sequence again, so the same seed followed by the same draws gives the same fills.
    // Rates and show errors set for single units are kept.
    random_.seed(settings_.seed);
}

AdsSdk::Settings AdsSdk::CurrentSettings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void AdsSdk::SetUnitFillRate(const std::string& unitId, double fillRate) {
    std::lock_guard lock(mutex_);
    // Takes precedence over the general fill rate in DrawFill, until Reset.
    unitFillRates_[unitId] = std::clamp(fillRate, 0.0, 1.0);
}

void AdsSdk::SetUnitShowError(const std::string& unitId, const std::string& error) {
    std::lock_guard lock(mutex_);
    if (error.empty())
        unitShowErrors_.erase(unitId);
    else
        unitShowErrors_[unitId] = error;
}

void AdsSdk::Initialize(std::function<void()> onComplete) {
    int delay;
    {
        std::lock_guard lock(mutex_);
        delay = settings_.initDelayMs;
    }
    worker_.Post(
        [this, onComplete = std::move(onComplete)] {
            {
                std::lock_guard lock(mutex_);
                // Set before the callback runs, so that a callback asking IsInitialized gets true.
                initialized_ = true;
            }
            if (onComplete) onComplete();
        },
        std::chrono::milliseconds(delay));
}

bool AdsSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

std::shared_ptr<AdObject> AdsSdk::Create(AdFormat format, const std::string& unitId) {
    auto object = std::make_shared<AdObject>();
    object->sdk = this;
    object->format = format;
    object->unit = unitId;
    std::lock_guard lock(mutex_);
    object->id = nextId_++;
    // Gives the unit a counter entry at once, so it shows up in AllCounters with zeros before its
    // first load.
    UnitLocked(unitId, format);
    // Drops entries whose objects are gone; without this the list would grow with each ad created.
    std::erase_if(objects_, [](const auto& o) { return o.expired(); });
    objects_.push_back(object);
    return object;
}

// The caller holds mutex_. The format is recorded only when the entry is new, so a unit keeps the
// format it was first used with.
AdUnitCounters& AdsSdk::UnitLocked(const std::string& unitId, AdFormat format) {
    auto [it, inserted] = units_.try_emplace(unitId);
    if (inserted) it->second.format = format;
    return it->second;
}

// The caller holds mutex_, which guards the generator. Rates of 0 and 1 return without drawing a
// number, so units with a fixed outcome do not shift the sequence for the others.
bool AdsSdk::DrawFill(const std::string& unitId) {
    auto found = unitFillRates_.find(unitId);
    double rate = found != unitFillRates_.end() ? found->second : settings_.fillRate;
    if (rate >= 1.0) return true;
    if (rate <= 0.0) return false;
    // Built from the raw generator output: the same on every standard library.
    double draw = static_cast<double>(random_() >> 8) / 16777216.0;
    // A raw output of 2147483648 becomes 8388608 after the shift and 0.5 after the division, which
    // fills at a rate of 0.6 but not at 0.5.
    return draw < rate;
}

void AdsSdk::Raise(const std::shared_ptr<AdObject>& object, std::function<void(const AdEvents&)> call,
                   std::chrono::milliseconds delay) {
    // Only posts, without locking mutex_, so Load and Show can call this while they hold it. The
    // job keeps the object in memory, but stays silent if the ad was destroyed before the job
    // runs.
    worker_.Post(
        [object, call = std::move(call)] {
            AdEvents events;
            {
                std::lock_guard lock(object->sdk->mutex_);
                if (!object->alive) return;
                events = object->events;  // a copy: handlers may set new events or destroy the ad
            }
            call(events);
        },
        delay);
}

void AdsSdk::Load(const std::shared_ptr<AdObject>& object, std::function<void(bool)> answered) {
    std::lock_guard lock(mutex_);
    if (!object->alive) return;
    AdUnitCounters& unit = UnitLocked(object->unit, object->format);
    // Counts calls, not answers: two loads in a row on a new ad give two requests, one pending
    // load and one fill or failure.
    ++unit.requests;
    if (object->loading) return;  // joins the load in flight: one pending load, one answer
    if (object->loaded) {
        // The ad is kept; the caller still hears that it is loaded, as late as any answer.
        Raise(
            object,
            [answered](const AdEvents& e) {
                if (e.loaded) e.loaded();
                if (answered) answered(true);
            },
            std::chrono::milliseconds(settings_.fillDelayMs));
        return;
    }
    object->loading = true;
    ++unit.pending;
    std::string error;
    bool filled = false;
    // An empty unit id fails without a draw, so it leaves the random sequence untouched.
    if (object->unit.empty()) {
        error = "invalid ad unit id";
    } else {
        // The outcome is drawn here and not in the job, so it follows the order of the Load calls,
        // and a Configure before the answer does not change it.
        filled = DrawFill(object->unit);
        if (!filled) error = "no fill";
    }
    worker_.Post(
        [this, object, filled, error, answered = std::move(answered)] {
            AdEvents events;
            {
                std::lock_guard lock(mutex_);
                AdUnitCounters& unit = units_[object->unit];
                // Comes before the alive test so that the count balances for a destroyed ad too.
                // Such a load ends up as neither a fill nor a failure.
                --unit.pending;
                object->loading = false;
                if (!object->alive) return;  // destroyed meanwhile: no answer
                if (filled) {
                    ++unit.fills;
                    object->loaded = true;
                    // A visible banner counts as shown the moment it fills; full-screen ads are
                    // counted in Show.
                    if (object->format == AdFormat::Banner && !object->hidden) ++unit.shows;
                } else {
                    ++unit.failures;
                    unit.lastError = error;
                }
                events = object->events;
            }
            // The lock is released by now, since a handler may call Load, Show or Destroy, which
            // take it. The ad's own handler runs before the caller's callback.
            if (filled && events.loaded) events.loaded();
            if (!filled && events.failedToLoad) events.failedToLoad(error);
            if (answered) answered(filled);
        },
        std::chrono::milliseconds(settings_.fillDelayMs));
}

void AdsSdk::Show(const std::shared_ptr<AdObject>& object) {
    std::lock_guard lock(mutex_);
    if (!object->alive) return;
    const auto forced = unitShowErrors_.find(object->unit);
    if (!object->loaded || forced != unitShowErrors_.end()) {
        // A missing load wins over a forced error. If the ad is loaded, the branch was entered
        // because of the forced entry, so the iterator is valid here.
        const std::string error = object->loaded ? forced->second : "ad not loaded";
        object->loaded = false;  // a failed show uses the ad up too
        Log::Debug(std::string("ads: show ") + ToString(object->format) + " " + object->unit + ": " + error);
        // Rewarded and app open ads report the failure through different handlers. An interstitial
        // raises nothing, and only the debug line tells of it.
        if (object->format == AdFormat::Rewarded) {
            Raise(object, [error](const AdEvents& e) {
                if (e.failedToShow) e.failedToShow(error);
            });
        } else if (object->format == AdFormat::AppOpen) {
            Raise(object, [error](const AdEvents& e) {
                if (e.failedToPresent) e.failedToPresent(error);
            });
        }
        return;
    }
    object->loaded = false;  // a full-screen ad is shown once
    // Counted when the ad joins the queue, even if it has to wait there behind another
    // presentation.
    ++UnitLocked(object->unit, object->format).shows;
    PresentationKind kind = object->format == AdFormat::Rewarded  ? PresentationKind::Rewarded
                            : object->format == AdFormat::AppOpen ? PresentationKind::AppOpen
                                                                  : PresentationKind::Interstitial;
    // The queue shares ownership, so the ad still runs when its handle is dropped meanwhile. If it
    // is destroyed instead, it runs without raising events.
    presentations_.push_back(Presentation{kind, object, {}, {}});
    Log::Debug(std::string("ads: show ") + ToString(object->format) + " " + object->unit);
}

void AdsSdk::SetBannerHidden(const std::shared_ptr<AdObject>& object, bool hidden) {
    std::lock_guard lock(mutex_);
    // Repeating the current state does nothing, so calling Show on a visible banner does not count
    // again.
    if (!object->alive || object->hidden == hidden) return;
    object->hidden = hidden;
    // A banner that fills while visible counts one show; Hide and then Show makes it two. Before
    // the fill nothing is counted here, because the load job does that.
    if (!hidden && object->loaded) ++UnitLocked(object->unit, object->format).shows;
}

void AdsSdk::Destroy(const std::shared_ptr<AdObject>& object) {
    std::lock_guard lock(mutex_);
    if (!object->alive) return;
    object->alive = false;
    object->loaded = false;
    object->events = AdEvents{};  // releases what the handlers hold
    // Drops the list's strong reference; for formats other than banners this finds nothing.
    std::erase(banners_, object);
}

// Pixels per dp; the caller holds mutex_. A configured scale wins. Otherwise a screen 720 pixels
// high with a reference height of 400 gives 1.8. The floor of 0.25 keeps the divisions in
// ResolveSize away from zero.
double AdsSdk::Scale() const {
    if (settings_.devicePixelScale > 0.0f) return settings_.devicePixelScale;
    return std::max(0.25, static_cast<double>(Screen::height()) / settings_.referenceHeightDp);
}

float AdsSdk::DevicePixelScale() const {
    std::lock_guard lock(mutex_);
    return static_cast<float>(Scale());
}

AdSize AdsSdk::AnchoredAdaptiveBannerSize(int width) const {
    if (width <= 0) return {0, 0};
    AdOrientation orientation;
    {
        std::lock_guard lock(mutex_);
        orientation = settings_.orientation;
    }
    // The banner takes a slice of the screen that grows with the width: about 15% of a portrait
    // width; in landscape the height is scarce, so half that share.
    double share = orientation == AdOrientation::Portrait ? 0.15 : 0.075;
    // In portrait a width of 400 gives 60 and 720 gives 108, cut to 90. In landscape 400 gives 30,
    // raised to 50, and 800 gives 60.
    int height = std::clamp(static_cast<int>(std::lround(width * share)), 50, 90);
    return {width, height};
}

namespace {

RectI SafeArea() {
    RectI area = Screen::safeArea();
    // An empty safe area is replaced by the whole screen, so that banners do not shrink to
    // nothing.
    if (area.w <= 0 || area.h <= 0) area = {0, 0, Screen::width(), Screen::height()};
    return area;
}

}  // namespace

AdSize AdsSdk::ResolveSize(AdSize size) const {
    double scale;
    {
        std::lock_guard lock(mutex_);
        scale = Scale();
    }
    const RectI area = SafeArea();
    // Rounded down, so the width does not exceed the area: 1280 pixels at a scale of 1.8 become
    // 711 dp.
    if (size.width == AdSize::kFullWidth) size.width = static_cast<int>(area.w / scale);
    if (size.height == AdSize::kAutoHeight) {
        // Smart banners: short on short screens, tall on tall ones.
        const double heightDp = Screen::height() / scale;
        // A screen 1200 pixels high at a scale of 2 is 600 dp and gets a height of 50.
        size.height = heightDp <= 400.0 ? 32 : heightDp <= 720.0 ? 50 : 90;
    }
    size.width = std::max(size.width, 0);
    size.height = std::max(size.height, 0);
    return size;
}

RectI AdsSdk::BannerRect(AdSize size, AdPosition position) const {
    // ResolveSize locks the mutex itself, so it is called before the lock below and not inside it.
    const AdSize dp = ResolveSize(size);
    double scale;
    {
        std::lock_guard lock(mutex_);
        scale = Scale();
    }
    const RectI area = SafeArea();
    const int w = std::min(area.w, static_cast<int>(std::lround(dp.width * scale)));
    const int h = std::min(area.h, static_cast<int>(std::lround(dp.height * scale)));
    // Starts centred on both axes; the tests below move only the axes that the position names. In
    // a 1280 by 720 area at scale 1.8, a 320 by 50 banner is 576 by 90 pixels, and Bottom puts it
    // at x 352, y 630.
    int x = area.x + (area.w - w) / 2;
    int y = area.y + (area.h - h) / 2;
    if (position == AdPosition::TopLeft || position == AdPosition::BottomLeft) x = area.x;
    if (position == AdPosition::TopRight || position == AdPosition::BottomRight) x = area.x + area.w - w;
    if (position == AdPosition::Top || position == AdPosition::TopLeft || position == AdPosition::TopRight)
        y = area.y;
    if (position == AdPosition::Bottom || position == AdPosition::BottomLeft ||
        position == AdPosition::BottomRight)
        y = area.y + area.h - h;
    return {x, y, w, h};
}

void AdsSdk::OpenTestScreen() {
    Log::Debug("ads: mediation test screen opened");
    Present(PresentationKind::TestScreen, {}, {});
}

AdUnitCounters AdsSdk::Counters(const std::string& unitId) const {
    std::lock_guard lock(mutex_);
    auto found = units_.find(unitId);
    // An unknown unit reads as default counters, and asking for it does not add an entry.
    return found == units_.end() ? AdUnitCounters{} : found->second;
}

std::map<std::string, AdUnitCounters> AdsSdk::AllCounters() const {
    std::lock_guard lock(mutex_);
    return units_;
}

std::vector<BannerInfo> AdsSdk::Banners() const {
    std::vector<BannerInfo> out;
    {
        std::lock_guard lock(mutex_);
        for (const auto& b : banners_) {
            BannerInfo info;
            info.id = b->id;
            info.unitId = b->unit;
            info.size = b->size;
            info.position = b->position;
            info.loaded = b->loaded;
            info.visible = b->loaded && !b->hidden;
            out.push_back(info);
        }
    }
    // A second pass without the lock, because BannerRect takes it. Banners that are not visible
    // keep the default rectangle.
    for (BannerInfo& info : out)
        if (info.visible) info.rect = BannerRect(info.size, info.position);
    return out;
}

// --- presentations -----------------------------------------------------------------------------

void AdsSdk::Present(PresentationKind kind, std::function<void(bool)> choice, std::function<void()> closed) {
    std::lock_guard lock(mutex_);
    // The null ad marks a presentation that reports through its own callbacks: choice gets the
    // answer, and closed runs after the application resumes.
    presentations_.push_back(Presentation{kind, nullptr, std::move(choice), std::move(closed)});
}

// Looks only at the front of the queue. The decisions are made under the lock and noted in local
// flags, then carried out after it is released, because Finish and the calls out of the SDK must
// not run under it.
void AdsSdk::Update() {
    std::shared_ptr<AdObject> ad;
    PresentationKind kind;
    bool begin = false, earn = false, repause = false;
    std::optional<bool> close;
    Settings settings;
    {
        std::lock_guard lock(mutex_);
        if (presentations_.empty()) return;
        Presentation& p = presentations_.front();
        // The jobs raised below capture this copy, so a later Configure does not change the reward
        // or payment they report.
        settings = settings_;
        ad = p.ad;
        kind = p.kind;
        const std::int64_t now = SdkClock::NowMicros();
        if (!p.begun) {
            p.begun = true;
            p.beganMicros = now;
            begin = true;
        } else if (!Application::Instance().IsPaused()) {
            // The window came back while the ad is up: the game stays paused under it.
            begin = false;
            repause = true;
        } else {
            const double elapsed = (now - p.beganMicros) * 1e-6;
            // The flag makes sure that the reward is counted and raised only once for a
            // presentation.
            if (kind == PresentationKind::Rewarded && !p.rewardEarned && elapsed >= settings.rewardDelay) {
                p.rewardEarned = earn = true;
                ++UnitLocked(ad->unit, ad->format).rewards;
            }
            if (settings.closeMode == CloseMode::Early) {
                // Closes as declined on the first step after the beginning, provided the
                // application is still paused.
                close = false;
            } else if (settings.closeMode == CloseMode::Watch && !earn) {
                const bool done =
                    kind == PresentationKind::Interstitial ? elapsed >= settings.interstitialCloseDelay
                    : kind == PresentationKind::Rewarded   ? p.rewardEarned
                                                           : elapsed >= settings.appOpenWatchClose;
                if (done) close = true;
            }
        }
    }
    if (repause) Application::Instance().SetPaused(true);
    if (begin) {
        Application::Instance().SetPaused(true);
        // An app open ad raises its three events in one job, which fixes their order. Other ads
        // raise only opening, and a presentation without an ad raises nothing.
        if (ad && kind == PresentationKind::AppOpen) {
            Raise(ad, [settings](const AdEvents& e) {
                if (e.presented) e.presented();
                if (e.impression) e.impression();
                if (e.paid) e.paid(settings.paidCurrency, settings.paidValueMicros);
            });
        } else if (ad) {
            Raise(ad, [](const AdEvents& e) {
                if (e.opening) e.opening();
            });
        }
        // The first step only begins; timing and closing start with the next Update.
        return;
    }
    if (earn) {
        Log::Debug("ads: reward earned on " + ad->unit);
        Raise(ad, [settings](const AdEvents& e) {
            if (e.earnedReward) e.earnedReward(settings.rewardType, settings.rewardAmount);
        });
    }
    if (close) Finish(*close);
}

bool AdsSdk::HasPresentation() const {
    std::lock_guard lock(mutex_);
    return !presentations_.empty();
}

std::optional<PresentationInfo> AdsSdk::CurrentPresentation() const {
    std::lock_guard lock(mutex_);
    // A queued presentation that Update has not begun is not reported here, although
    // HasPresentation already counts it.
    if (presentations_.empty() || !presentations_.front().begun) return std::nullopt;
    const Presentation& p = presentations_.front();
    PresentationInfo info;
    info.kind = p.kind;
    info.unitId = p.ad ? p.ad->unit : std::string();
    info.personalised = ConsentService::Instance().Personalised();
    info.elapsed = (SdkClock::NowMicros() - p.beganMicros) * 1e-6;
    info.rewardEarned = p.rewardEarned;
    switch (p.kind) {
        case PresentationKind::Interstitial:
            // With a delay of 5 seconds and 3 elapsed, the countdown is 2 and the ad cannot be
            // closed yet.
            info.countdown = std::max(0.0, settings_.interstitialCloseDelay - info.elapsed);
            info.closeable = info.countdown <= 0.0;
            break;
        case PresentationKind::Rewarded:
            info.countdown = p.rewardEarned ? 0.0 : std::max(0.0, settings_.rewardDelay - info.elapsed);
            // Can be closed before the countdown ends, at the price of the reward: only Update
            // grants it, and only while the ad is still up.
            info.closeable = true;
            break;
        default:
            info.closeable = true;
    }
    return info;
}

void AdsSdk::ClosePresentation(bool accept) {
    auto info = CurrentPresentation();
    if (!info || !info->closeable) return;
    // The lock was released after the query, so Finish tests the queue again for itself.
    Finish(accept);
}

void AdsSdk::Finish(bool accept) {
    Presentation p;
    {
        std::lock_guard lock(mutex_);
        if (presentations_.empty() || !presentations_.front().begun) return;
        // Taken out of the queue before any callback runs, so a callback may queue another
        // presentation without disturbing this one.
        p = std::move(presentations_.front());
        presentations_.erase(presentations_.begin());
    }
    // Runs while the application is still paused; the closing events below come only after it has
    // resumed.
    if (p.choice) p.choice(accept);
    // Whatever the presentation raised (opened, earned) comes before the resume.
    SdkWorker::WaitForDueJobs();
    // If something else waits in the queue, the next Update begins it and pauses again.
    Application::Instance().SetPaused(false);
    if (p.ad) {
        const bool appOpen = p.kind == PresentationKind::AppOpen;
        Raise(p.ad, [appOpen](const AdEvents& e) {
            if (appOpen && e.dismissed) e.dismissed();
            if (!appOpen && e.closed) e.closed();
        });
    } else if (p.closed) {
        worker_.Post(std::move(p.closed));
    }
}

void AdsSdk::TapBanner(std::uint64_t bannerId) {
    std::shared_ptr<AdObject> banner;
    {
        std::lock_guard lock(mutex_);
        // An id that matches no live banner leaves the pointer null, and the tap is ignored.
        for (const auto& b : banners_)
            if (b->id == bannerId && b->alive) banner = b;
    }
    if (!banner) return;
    Log::Debug("ads: banner " + banner->unit + " tapped");
    // Both events go into one job, so opening is followed directly by closed.
    Raise(banner, [](const AdEvents& e) {
        if (e.opening) e.opening();
        if (e.closed) e.closed();
    });
}

// Ends every ad object: handles read as dead and the handlers are released (destroyed after the
// lock, since they may hold the last handles of other ads).
void AdsSdk::EndAllObjects() {
    // Both lists are declared before the lock guard because locals are destroyed in reverse order:
    // their contents go only after the mutex is free.
    std::vector<AdEvents> released;
    std::vector<Presentation> presentations;
    std::lock_guard lock(mutex_);
    for (const auto& weak : objects_) {
        if (auto o = weak.lock()) {
            o->alive = false;
            o->loaded = false;
            o->loading = false;
            released.push_back(std::move(o->events));
            // A moved-from std::function may still hold something, so the handlers are set to
            // empty explicitly.
            o->events = AdEvents{};
        }
    }
    objects_.clear();
    banners_.clear();
    presentations.swap(presentations_);
}

void AdsSdk::Reset() {
    // The worker comes first: a load job running after units_ is cleared would create the entry
    // anew and count its pending down from the start value.
    worker_.Cancel();
    worker_.WaitIdle();
    EndAllObjects();
    // Taken only now because EndAllObjects locks for itself. The id counter is left running, so
    // ads created after a reset do not reuse earlier ids.
    std::lock_guard lock(mutex_);
    settings_ = Settings{};
    random_.seed(settings_.seed);
    unitFillRates_.clear();
    unitShowErrors_.clear();
    units_.clear();
    initialized_ = false;
}

AdsSdk& AdsSdk::Instance() {
    // Created on first use; the language makes that initialisation happen once even when several
    // threads arrive together.
    static AdsSdk instance;
    return instance;
}

}  // namespace engine
