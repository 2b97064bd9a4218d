#pragma once
// Ad placement objects for panels: an interstitial caller (activate it to show one interstitial)
// and a banner caller (the banner is up while the object is active). Both are made inactive.

#include <string>

#include "ads/Adscaller_Kestrune.h"
#include "ads/BannerAds_Caller.h"
#include "platform/object/GameObject.h"

namespace scenes {

HX::Adscaller_Kestrune* AddInterstitialPlacement(engine::Transform* parent, bool forceAd,
                                                 const std::string& name = "InterstitialAd");
HX::BannerAds_Caller* AddBannerPlacement(engine::Transform* parent, bool isBanner, bool isTop,
                                         const std::string& name = "BannerAds");

// The height, in units of a 1920x1080 canvas, of the strip at the bottom of the screen that the
// standard banner takes at its configured position; 0 when that position is not at the bottom
// or ads are removed. Screens with a banner placement keep their controls above it, since a
// banner takes the taps that land on it.
float BottomBannerBand();

}  // namespace scenes
