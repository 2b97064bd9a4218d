/*
 * Turns vertical drag, recoil kick and idle sway into one pitch angle, then eases the transform
 * toward it. Update adds the kick to both rotationY and a running total, and recovery later takes
 * its step out of both, so the view settles back. The rest rotation captured by SetOrignalRotation
 * is the zero that pitch is measured from.
 */
#include "player/camerarotate.h"

#include <algorithm>
#include <cmath>

#include "mission/GameController.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "player/ActionCamera.h"
#include "player/UITouch.h"
#include "player/playerrotate.h"

void camerarotate::Awake() {
    // genericShooter copies mainCamera in its Start, so it has to be set by then.
    HX::GameController::Instance()->mainCamera = gameObject()->GetComponent<engine::Camera>();
}

void camerarotate::Start() {
    SetOrignalRotation(0.0f);
}

float camerarotate::ClampAngle(float angle, float min, float max) {
    return playerrotate::ClampAngle(angle, min, max);
}

void camerarotate::SetOrignalRotation(float angle) {
    originalRotation = transform()->localRotation();
    rotationY = angle;
}

void camerarotate::SetAim(float value) {
    delay = engine::Time::time() + 2.0;
    rotationY = value;
}

void camerarotate::Update() {
    if (BulletCameraPlaying()) return;
    const float dt = static_cast<float>(engine::Time::deltaTime());
    const double now = engine::Time::time();
    const bool aim = engine::Input::GetButton("Aim");
    sensitivityY = aim ? aimSens : normalSens;
    idleSway = aim ? 0.002f : 0.01f;
    const float drag = UITouch::touchValue.y / 10.0f * sensitivityY;
    if (UITouch::isTouch && now > delay) rotationY += drag;

    // Capped by the kick total, so recovery gives back no more than is still outstanding.
    float b = std::clamp(resetSpeed * dt, 0.0f, std::max(totalOffsetY, 0.0f));
    if (resetDelay > 0.0f) {
        resetDelay = std::max(0.0f, resetDelay - dt);
        b = 0.0f;
    }
    float k = 0.0f;
    if (totalOffsetY < maxKickback) {
        totalOffsetY += offsetY;
        k = offsetY;
    } else {
        resetDelay *= 0.5f;
        offsetY = 0.0f;
    }
    rotationY = k + ClampAngle(rotationY, minimumY, maximumY) - b;
    // Counted even while a forced look holds the pitch.
    if (UITouch::isTouch && drag < 0.0f) totalOffsetY += drag;
    rotationY += std::sin(static_cast<float>(now)) * idleSway * 0.5f;
    totalOffsetY = std::max(totalOffsetY - b, 0.0f);

    // Positive pitch looks up: about +X.
    tRotation = originalRotation * engine::math::AngleAxis(rotationY, engine::axis::Right);
    // A larger kick total speeds up the easing: at the default smoothFactor of 2, a total of 0
    // ends as 12.5 * dt and a total of 1 or more as 25 * dt.
    float f = totalOffsetY * smoothFactor;
    f = f < 1.0f ? 1.0f : (f > smoothFactor ? smoothFactor : f);
    f = f * dt * 25.0f / smoothFactor;
    engine::Transform* t = transform();
    const engine::Quat q = engine::math::Slerp(t->localRotation(), tRotation, f);
    // Only the pitch is written; yaw and roll keep their current values.
    const engine::Vec3 now3 = t->localEulerAngles();
    t->SetLocalEulerAngles({engine::math::ToEuler(q).x, now3.y, now3.z});
}
