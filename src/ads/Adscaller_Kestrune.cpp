/*
 * Enabling the object asks for one interstitial and then deactivates it, ready to be enabled
 * again; forceAd overrides IsAllAds but not IsRemoveAds.
 */
#include "ads/Adscaller_Kestrune.h"

#include "ads/AdMob_ZN.h"
#include "core/Controller.h"
#include "platform/object/GameObject.h"

namespace HX {

void Adscaller_Kestrune::OnEnable() {
    const Controller* game = Controller::Instance;
    if (!game) return;
    if ((!forceAd && !game->IsAllAds()) || game->IsRemoveAds()) return;
    AdMob_ZN::ShowInterstitial();
    gameObject()->SetActive(false);
}

}  // namespace HX
