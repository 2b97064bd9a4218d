/*
 * Eases the fog's alpha toward 1 or 0 depending on which side of the fog height the camera is.
 */
#include "player/FogControl.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/HeightFogEffect.h"
#include "platform/time/Time.h"

void FogControl::init() {
    if (!cam.get()) cam = gameObject()->GetComponent<engine::Camera>();
    if (!fog.get()) fog = gameObject()->GetComponent<engine::HeightFogEffect>();
    auto* c = cam.get();
    auto* f = fog.get();
    // Starting above the surface, the fog is clear at once instead of fading out.
    if (c && f && c->transform()->position().y >= f->height) f->fogColor.a = 0.0f;
}

void FogControl::Update() {
    auto* c = cam.get();
    auto* f = fog.get();
    if (!c || !f) return;
    const float dt = static_cast<float>(engine::Time::deltaTime());
    Rate = std::clamp(Rate + dt / FadeSpeed, 0.0f, FadeSpeed);
    float& alpha = f->fogColor.a;
    if (c->transform()->position().y <= f->height) {
        if (!f->enabled()) f->SetEnabled(true);
        alpha += (1.0f - alpha) * std::min(1.0f, Rate);
    } else {
        alpha += (0.0f - alpha) * std::min(1.0f, 2.0f * Rate);
        // Shares below 1 never bring alpha to exactly 0, so a small cutoff switches the effect
        // off; this Update keeps running and can switch it on again.
        if (alpha <= 0.01f) f->SetEnabled(false);
    }
}
