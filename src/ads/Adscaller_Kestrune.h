#pragma once
// An interstitial placement: activating its object shows one interstitial (when ads are not
// removed and either the all-ads flag or forceAd allows it), then the object deactivates itself,
// so one activation gives at most one interstitial.

#include "platform/object/Component.h"

namespace HX {

class Adscaller_Kestrune : public engine::Component {
  public:
    bool forceAd = false;   // show even when the all-ads flag is off
    bool isMaxAds = false;  // not read

    void OnEnable() override;
};

}  // namespace HX
