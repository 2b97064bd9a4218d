#pragma once
// The view camera's pitch control. Minimal for now: it registers its camera as the mission's
// main camera and takes the initial pitch of the level's player spot.

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

class camerarotate : public engine::Component {
  public:
    engine::Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};  // rotation the pitch is measured from
    float rotationY = 0.0f;                                 // degrees of pitch

    void Awake() override;
    void SetOrignalRotation(float angle);
};
