#pragma once
// The player's yaw control. Minimal for now: the facing the level gives the player is taken as
// the centre of the look range.

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

class playerrotate : public engine::Component {
  public:
    engine::Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};  // facing the yaw range is centred on
    float rotationX = 0.0f;                                 // degrees of yaw from it

    void UpdateOrignalRotation();
};
