/*
 * Schedules its own object's destruction as soon as that object is enabled.
 */
#include "ads/DestroyAdsLoadPannel.h"

#include "platform/object/GameObject.h"

namespace HX {

void DestroyAdsLoadPannel::OnEnable() {
    engine::Destroy(gameObject(), kLifetime);
}

}  // namespace HX
