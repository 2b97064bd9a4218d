#pragma once
// Asks for a rewarded video on behalf of the game controller. Until the ad manager is in, every
// request ends as "no video available": the player gets the toast and the pending reward action
// stays pending, exactly as when no ad is loaded.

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
