/*
 * Switches the camera rig between normal and thermal view. While enabled, the component listens to
 * GameController::thermal; each broadcast sets the culling mask, toggles the second camera and
 * restarts the overlay fade. Update then keeps both cameras at the same zoom.
 */
#include "mission/CameraEffect.h"

#include <algorithm>
#include <string>

#include "mission/GameController.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/text/Log.h"
#include "platform/time/Time.h"

namespace HX {

void CameraEffect::OnEnable() {
    // A nonzero id means already subscribed; a second Add would lose the first id and leave it
    // unremovable.
    if (subscription_.id != 0) return;
    subscription_.id = GameController::thermal.Add([self = engine::Ref<CameraEffect>(this)](bool on) {
        if (auto* effect = self.get()) effect->OnNightVision(on);
    });
}

void CameraEffect::OnDisable() {
    if (subscription_.id != 0) GameController::thermal.Remove(subscription_.id);
    subscription_.id = 0;
}

void CameraEffect::Update() {
    if (!m_Enable) return;
    auto* night = nightCamera.get();
    auto* view = mainCamera.get();
    if (night && view) night->fieldOfView = view->fieldOfView;
}

void CameraEffect::OnNightVision(bool value) {
    m_Enable = value;
    auto* night = nightCamera.get();
    auto* view = mainCamera.get();
    // Matches the zoom before the camera is activated, without waiting for the next Update.
    if (night && view) night->fieldOfView = view->fieldOfView;
    if (view) {
        engine::Log::Debug("Culling Mask" + std::to_string(view->cullingMask));
        view->cullingMask = value ? kThermalViewMask : kNormalViewMask;
    }
    if (night) night->gameObject()->SetActive(value);
    // Ends a fade still running, or two routines would write opposite alphas to the same material.
    StopAllRoutines();
    StartRoutine(NightMaterial(value));
}

engine::Routine CameraEffect::NightMaterial(bool active) {
    const float start = active ? 0.0f : materialAlpha;
    const float end = active ? materialAlpha : 0.0f;
    engine::MaterialPtr material = nightMaterial;
    if (!material) co_return;
    const engine::Color c = material->color();
    double t = 0.0;
    while (t < 1.0) {
        // A 0.1 s frame adds 0.3, so a fade in to 0.6 reaches alpha 0.18; the clamp below makes
        // the last step land on the end value.
        t += engine::Time::unscaledDeltaTime() * kFadeRate;
        const float alpha = start + static_cast<float>(std::clamp(t, 0.0, 1.0)) * (end - start);
        material->SetColor({c.r, c.g, c.b, alpha});
        co_await engine::WaitForEndOfFrame();
    }
}

}  // namespace HX
