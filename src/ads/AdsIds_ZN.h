#pragma once
// The ad settings of the start-up scene's ads object (read from content/ads.xml by the scene):
// unit identifiers, banner positions and sizes. Added before AdMob_ZN on the same object, so
// that it has copied them into the ad manager's configuration when the ad manager starts.

#include <string>

#include "ads/AdMob_ZN.h"
#include "platform/object/Component.h"

namespace HX {

class AdsIds_ZN : public engine::Component {
  public:
    BannerPosition bannerPosition = BannerPosition::Bottom;   // standard banner
    BannerPosition bannerPosition2 = BannerPosition::Bottom;  // rectangle banner
    BannerSize bannerSize = BannerSize::Adaptive;
    BannerSize RectbannerSize = BannerSize::MediumRectangle;
    std::string adAppId;
    std::string adMobBanner;
    std::string rec_adMobBanner;
    std::string adMobInter_Mediation;
    std::string adMobInter;
    std::string adMobRewarded;
    std::string admobRewarded_mediation;
    std::string Admob_AppOpen_ID;

    void Awake() override;
};

}  // namespace HX
