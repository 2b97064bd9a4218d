#pragma once
// The ad settings of the scenes, read from content/ads.xml: unit identifiers, banner positions
// and sizes, placement values and the consent debug settings. A missing file or a bad value is
// logged (file, line, value) and the default below is used: ads never stop the game.

#include <string>
#include <vector>

#include "ads/AdMob_ZN.h"
#include "platform/sdk/ConsentService.h"

namespace scenes {

struct AdsContent {
    std::string adAppId = "stagmire-test-app";
    std::string adMobBanner = "stagmire-test-banner-adaptive";
    std::string rec_adMobBanner = "stagmire-test-banner-rectangle";
    std::string adMobInter_Mediation = "stagmire-test-interstitial-mediation";
    std::string adMobInter = "stagmire-test-interstitial-allprice";
    std::string adMobRewarded = "stagmire-test-rewarded-allprice";
    std::string admobRewarded_mediation = "stagmire-test-rewarded-mediation";
    std::string Admob_AppOpen_ID = "stagmire-test-appopen";
    HX::BannerPosition bannerPosition = HX::BannerPosition::Bottom;
    HX::BannerPosition bannerPosition2 = HX::BannerPosition::BottomLeft;
    HX::BannerSize bannerSize = HX::BannerSize::Adaptive;
    HX::BannerSize RectbannerSize = HX::BannerSize::MediumRectangle;
    bool pauseForceAd = true;  // the game never sets the all-ads flag: without it no interstitial shows
    bool menuForceAd = true;
    bool hudBannerTop = true;  // the hunt screen keeps its band at the top (kHuntBannerBand)
    engine::DebugGeography consentDebugGeography = engine::DebugGeography::Disabled;
    std::vector<std::string> consentTestDevices{"stagmire-desktop"};
};

// Parses the text of an ads file; problems go to `problems`, one "file:line: ..." each, and
// leave the default of the field concerned.
AdsContent ParseAdsContent(const std::string& xmlText, const std::string& file,
                           std::vector<std::string>& problems);
// content/ads.xml, read once per process; problems are logged as warnings.
const AdsContent& Ads();

}  // namespace scenes
