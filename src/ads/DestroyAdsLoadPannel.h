#pragma once
// The short "loading ad" cover: its object goes 0.3 s after it is activated.

#include "platform/object/Component.h"

namespace HX {

class DestroyAdsLoadPannel : public engine::Component {
  public:
    static constexpr double kLifetime = 0.3;  // game seconds

    void OnEnable() override;
};

}  // namespace HX
