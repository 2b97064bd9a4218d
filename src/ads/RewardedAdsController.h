#pragma once
// Asks for a rewarded video on behalf of the game controller, which has stored the pending
// reward action. Only a loaded all-price unit lets the request through to the ad manager (which
// still prefers the mediation unit); otherwise the player gets the toast and the action stays
// pending.

#include "platform/object/Component.h"

namespace HX {

class RewardedAdsController : public engine::Component {
  public:
    static inline RewardedAdsController* Instance = nullptr;  // the first one created

    int requestCount = 0;  // videos asked for so far

    void Awake() override;
    void OnDestroy() override;

    void ShowRewardedAd();
    void ShowRewarded() { ShowRewardedAd(); }
};

}  // namespace HX
