/*
 * Puts one skin's colour texture and normal map on the bullet's material; without a material it
 * does nothing.
 */
#include "player/BulletDetail.h"

void BulletDetail::ApplySkin(int index) {
    if (index < 0 || index >= static_cast<int>(skins.size()) || !material) return;
    const Skin& skin = skins[static_cast<size_t>(index)];
    material->SetTexture("_MainTex", skin.Main);
    material->SetTexture("_BumpMap", skin.Normal);
}
