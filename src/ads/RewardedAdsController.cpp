#include "ads/RewardedAdsController.h"

#include "ads/AdMob_ZN.h"
#include "platform/app/Application.h"
#include "platform/object/GameObject.h"

namespace HX {

void RewardedAdsController::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    if (!Instance) Instance = this;
}

void RewardedAdsController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RewardedAdsController::ShowRewardedAd() {
    ++requestCount;
    if (AdMob_ZN::rewardedAd.IsAlive() && AdMob_ZN::rewardedAd.IsLoaded())
        AdMob_ZN::ShowRewardedAdmob();
    else
        engine::Application::Instance().ShowToast("Video ad not available at this time");
}

}  // namespace HX
