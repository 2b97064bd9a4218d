/*
 * Copies the scene object's ad settings into AdMob_ZN's static configuration; AdMob_ZN::Awake
 * converts the positions and sizes only once, so values copied after it would not reach the
 * banners.
 */
#include "ads/AdsIds_ZN.h"

namespace HX {

void AdsIds_ZN::Awake() {
    AdMob_ZN::bannerPosition = bannerPosition;
    AdMob_ZN::bannerPosition2 = bannerPosition2;
    AdMob_ZN::bannerSize = bannerSize;
    AdMob_ZN::bannerSize2 = RectbannerSize;
    AdMob_ZN::appId = adAppId;
    AdMob_ZN::bannerID = adMobBanner;
    AdMob_ZN::Rec_bannerID = rec_adMobBanner;
    AdMob_ZN::inter_Mediation_ID = adMobInter_Mediation;
    AdMob_ZN::interstitialID = adMobInter;
    AdMob_ZN::rewardedAdID = adMobRewarded;
    AdMob_ZN::Rewwarded_mediationID = admobRewarded_mediation;
    AdMob_ZN::AppOpen_ID = Admob_AppOpen_ID;
}

}  // namespace HX
