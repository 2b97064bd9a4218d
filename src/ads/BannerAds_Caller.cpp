#include "ads/BannerAds_Caller.h"

#include "ads/AdMob_ZN.h"
#include "core/Controller.h"

namespace HX {

void BannerAds_Caller::OnEnable() {
    const Controller* game = Controller::Instance;
    if (!game || game->IsRemoveAds()) return;
    AdMob_ZN::HideBanner();
    AdMob_ZN::HideRecBanner();
    if (IsBanner)
        AdMob_ZN::ShowBanner(IsTopBanner ? engine::AdPosition::Top : AdMob_ZN::kDefaultPosition);
    else
        AdMob_ZN::ShowRecBanner();
}

// Whatever the remove-ads flag says: a banner left up would stay on the next screen.
void BannerAds_Caller::OnDisable() {
    if (IsBanner) {
        AdMob_ZN::HideBanner();
        AdMob_ZN::IsShownBanner = false;
    } else {
        AdMob_ZN::HideRecBanner();
        AdMob_ZN::IsShownRect = false;
    }
}

}  // namespace HX
