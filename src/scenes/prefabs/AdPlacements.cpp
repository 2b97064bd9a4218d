/*
 * Makes ad caller objects that stay inactive until a screen wants them, and works out how much
 * canvas height a bottom banner covers. The height depends on the controller, the ad settings and
 * the current screen size, so it holds only for the moment of the call.
 */
#include "scenes/prefabs/AdPlacements.h"

#include <cmath>
#include "ads/Adscaller_Kestrune.h"
#include "ads/BannerAds_Caller.h"

#include "ads/AdMob_ZN.h"
#include "core/Controller.h"
#include "platform/object/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/sdk/AdsSdk.h"
#include "scenes/AdsContent.h"

namespace scenes {

HX::Adscaller_Kestrune* AddInterstitialPlacement(engine::Transform* parent, bool forceAd,
                                                 const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    // Deactivated before the caller is added, so its options are in place before the object is
    // first activated.
    go->SetActive(false);
    auto* caller = go->AddComponent<HX::Adscaller_Kestrune>();
    caller->forceAd = forceAd;
    return caller;
}

HX::BannerAds_Caller* AddBannerPlacement(engine::Transform* parent, bool isBanner, bool isTop,
                                         const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetActive(false);
    auto* caller = go->AddComponent<HX::BannerAds_Caller>();
    caller->IsBanner = isBanner;
    caller->IsTopBanner = isTop;
    return caller;
}

float BottomBannerBand() {
    const HX::Controller* game = HX::Controller::Instance;
    // A missing controller counts as ads not removed, so the strip is still reserved.
    if (game && game->IsRemoveAds()) return 0.0f;
    const HX::BannerPosition at = Ads().bannerPosition;
    if (at != HX::BannerPosition::Bottom && at != HX::BannerPosition::BottomLeft &&
        at != HX::BannerPosition::BottomRight)
        return 0.0f;
    const engine::AdSize size = HX::AdMob_ZN::ResolveSize(Ads().bannerSize, false);
    const engine::RectI rect = engine::AdsSdk::Instance().BannerRect(size, engine::AdPosition::Bottom);
    // The canvases match width and height half and half (on a log scale).
    const double w = engine::Screen::width(), h = engine::Screen::height();
    // This is the geometric mean of both ratios: 2400x1080 gives sqrt(1.25 * 1) = 1.118, so a
    // banner 168 pixels high takes 150.3 units, rounded up to 151 to keep controls clear of it.
    const double scale = std::exp(0.5 * std::log(w / 1920.0) + 0.5 * std::log(h / 1080.0));
    return static_cast<float>(std::ceil(rect.h / scale));
}

}  // namespace scenes
