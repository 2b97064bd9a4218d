#include "platform/sdk/AdsSdk.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Log.h"

namespace engine {

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "app-open";
    }
    return "unknown";
}

AdsSdk::AdsSdk() : random_(settings_.seed), worker_("ads sdk") {}

AdsSdk::~AdsSdk() = default;

void AdsSdk::Configure(const Settings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
    settings_.fillRate = std::clamp(settings_.fillRate, 0.0, 1.0);
    settings_.initDelayMs = std::max(settings_.initDelayMs, 0);
    settings_.fillDelayMs = std::max(settings_.fillDelayMs, 0);
    if (!(settings_.devicePixelScale > 0.0f)) settings_.devicePixelScale = 1.0f;
    random_.seed(settings_.seed);
}

AdsSdk::Settings AdsSdk::CurrentSettings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void AdsSdk::SetUnitFillRate(const std::string& unitId, double fillRate) {
    std::lock_guard lock(mutex_);
    unitFillRates_[unitId] = std::clamp(fillRate, 0.0, 1.0);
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

bool AdsSdk::DrawFill(const std::string& unitId) {
    auto found = unitFillRates_.find(unitId);
    double rate = found != unitFillRates_.end() ? found->second : settings_.fillRate;
    if (rate >= 1.0) return true;
    if (rate <= 0.0) return false;
    // Built from the raw generator output: the same on every standard library.
    double draw = static_cast<double>(random_() >> 8) / 16777216.0;
    return draw < rate;
}

void AdsSdk::Load(AdFormat format, const std::string& unitId, LoadCallback callback) {
    bool filled = false;
    std::string error;
    int delay;
    {
        std::lock_guard lock(mutex_);
        Unit& unit = units_[{format, unitId}];
        ++unit.loads;
        ++unit.pending;
        if (format == AdFormat::Banner && !banners_.count(unitId)) banners_[unitId] = BannerState{};
        delay = settings_.fillDelayMs;
        if (unitId.empty()) {
            error = "invalid ad unit id";
        } else {
            filled = DrawFill(unitId);
            if (!filled) error = "no fill";
        }
    }
    worker_.Post(
        [this, format, unitId, filled, error, callback = std::move(callback)] {
            {
                std::lock_guard lock(mutex_);
                Unit& unit = units_[{format, unitId}];
                --unit.pending;
                if (format == AdFormat::Banner) {
                    auto banner = banners_.find(unitId);
                    if (banner == banners_.end()) return;  // destroyed meanwhile: no callbacks
                    banner->second.loaded = banner->second.loaded || filled;
                }
                unit.loaded = unit.loaded || filled;
            }
            if (callback) callback(filled, error);
        },
        std::chrono::milliseconds(delay));
}

bool AdsSdk::IsLoaded(AdFormat format, const std::string& unitId) const {
    std::lock_guard lock(mutex_);
    auto found = units_.find({format, unitId});
    return found != units_.end() && found->second.loaded;
}

void AdsSdk::Show(AdFormat format, const std::string& unitId, ShowCallbacks callbacks) {
    if (format == AdFormat::Banner) {
        ShowBanner(unitId);
        return;
    }
    bool ready = false;
    Settings settings;
    {
        std::lock_guard lock(mutex_);
        auto found = units_.find({format, unitId});
        ready = found != units_.end() && found->second.loaded;
        if (ready) {
            found->second.loaded = false;  // a full-screen ad is shown once
            ++found->second.shows;
        }
        settings = settings_;
    }
    Log::Debug(std::string("ads: show ") + ToString(format) + " " + unitId + (ready ? "" : ": not loaded"));
    worker_.Post([format, ready, settings = std::move(settings), callbacks = std::move(callbacks)] {
        if (!ready) {
            if (callbacks.failedToShow) callbacks.failedToShow("ad not loaded");
            return;
        }
        if (callbacks.opened) callbacks.opened();
        if (callbacks.impression) callbacks.impression();
        if (callbacks.paid) callbacks.paid(settings.paidCurrency, settings.paidValueMicros);
        if (format == AdFormat::Rewarded && settings.rewardedPaysOut && callbacks.earnedReward) {
            callbacks.earnedReward(settings.rewardType, settings.rewardAmount);
        }
        if (callbacks.closed) callbacks.closed();
    });
}

void AdsSdk::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
    std::lock_guard lock(mutex_);
    BannerState& banner = banners_[unitId];
    banner.size = size;
    banner.position = position;
}

void AdsSdk::ShowBanner(const std::string& unitId) {
    std::lock_guard lock(mutex_);
    auto found = banners_.find(unitId);
    if (found != banners_.end()) found->second.visible = true;
}

void AdsSdk::HideBanner(const std::string& unitId) {
    std::lock_guard lock(mutex_);
    auto found = banners_.find(unitId);
    if (found != banners_.end()) found->second.visible = false;
}

void AdsSdk::SetBannerPosition(const std::string& unitId, AdPosition position) {
    std::lock_guard lock(mutex_);
    auto found = banners_.find(unitId);
    if (found != banners_.end()) found->second.position = position;
}

void AdsSdk::DestroyBanner(const std::string& unitId) {
    std::lock_guard lock(mutex_);
    banners_.erase(unitId);
    auto unit = units_.find({AdFormat::Banner, unitId});
    if (unit != units_.end()) unit->second.loaded = false;
}

std::optional<BannerState> AdsSdk::Banner(const std::string& unitId) const {
    std::lock_guard lock(mutex_);
    auto found = banners_.find(unitId);
    if (found == banners_.end()) return std::nullopt;
    return found->second;
}

float AdsSdk::DevicePixelScale() const {
    std::lock_guard lock(mutex_);
    return settings_.devicePixelScale;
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
    int height = std::clamp(static_cast<int>(std::lround(width * share)), 50, 90);
    return {width, height};
}

void AdsSdk::OpenTestScreen() {
    {
        std::lock_guard lock(mutex_);
        ++testScreenOpens_;
    }
    Log::Debug("ads: mediation test screen opened");
}

int AdsSdk::TestScreenOpenCount() const {
    std::lock_guard lock(mutex_);
    return testScreenOpens_;
}

int AdsSdk::LoadCount(AdFormat format, const std::string& unitId) const {
    std::lock_guard lock(mutex_);
    auto found = units_.find({format, unitId});
    return found == units_.end() ? 0 : found->second.loads;
}

int AdsSdk::PendingLoads(AdFormat format, const std::string& unitId) const {
    std::lock_guard lock(mutex_);
    auto found = units_.find({format, unitId});
    return found == units_.end() ? 0 : found->second.pending;
}

int AdsSdk::ShowCount(AdFormat format, const std::string& unitId) const {
    std::lock_guard lock(mutex_);
    auto found = units_.find({format, unitId});
    return found == units_.end() ? 0 : found->second.shows;
}

void AdsSdk::Reset() {
    worker_.Cancel();
    worker_.WaitIdle();
    std::lock_guard lock(mutex_);
    settings_ = Settings{};
    random_.seed(settings_.seed);
    unitFillRates_.clear();
    units_.clear();
    banners_.clear();
    initialized_ = false;
    testScreenOpens_ = 0;
}

AdsSdk& AdsSdk::Instance() {
    static AdsSdk instance;
    return instance;
}

}  // namespace engine
