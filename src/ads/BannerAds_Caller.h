#pragma once
// A banner placement: while its object is active the standard banner (at the top, or at the
// configured position) or the rectangle banner is shown; deactivating or unloading the object
// hides it again. The mission HUD's resume button calls OnEnable itself to bring it back.

#include "platform/object/Component.h"

namespace HX {

class BannerAds_Caller : public engine::Component {
  public:
    bool IsBanner = true;      // the standard banner; false: the rectangle banner
    bool IsTopBanner = false;  // the standard banner at the top instead of the configured position

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace HX
