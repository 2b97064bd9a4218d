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
    if (AdMob_ZN::rewardedAd.IsAlive() && AdMob_ZN::rewardedAd.IsLoaded()) {
        AdMob_ZN::ShowRewardedAdmob();
        return;
    }
    engine::Application::Instance().ShowToast("Video ad not available at this time");
    // A unit whose load failed, or whose ad failed to show, is loaded again here: nothing else
    // would, and every later request would find it empty for the rest of the run. (Before
    // consent is settled the ad manager has not started and loads nothing yet.)
    if (AdMob_ZN::Instance) AdMob_ZN::ReloadRewardedAds();
}

}  // namespace HX
