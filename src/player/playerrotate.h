#pragma once
// The player's yaw: horizontal drags on the look area turn the body left and right within
// boundValue degrees of the facing the level gave it, slower while "Aim" is held. A forced look
// (an attacking animal) turns the body toward a point for a second and re-centres the range there.
// A kick (offsetX, up to maxKickback) can shake the view; the scene leaves it at zero.

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

class playerrotate : public engine::Component {
  public:
    float sensitivityX = 6.0f;  // degrees per 10 pixels of drag; aimSens or normalSens each frame
    float minimumX = -360.0f;   // degrees; -boundValue from the first frame
    float maximumX = 360.0f;    // degrees; +boundValue from the first frame
    float rotationX = 0.0f;     // degrees of yaw from originalRotation; positive turns right
    float aimSens = 2.0f;       // while "Aim" is held
    float normalSens = 6.0f;
    bool climbing = false;      // set by the player on a ladder; forces the look
    float smooth = 0.5f;        // kept for the scene; nothing reads it
    float boundValue = 45.0f;   // degrees: half-width of the yaw range
    bool stop = false;          // kept for the scene; nothing reads it
    float offsetX = 0.0f;       // degrees of kick per frame while the kick total is below maxKickback
    float totalOffsetX = 0.0f;  // degrees: the kick total; recovers at resetSpeed
    float resetSpeed = 1.0f;    // degrees per second of kick recovery
    float resetDelay = 0.0f;    // seconds during which recovery is held off
    float maxKickback = 0.0f;   // degrees: limit of the kick total
    float smoothFactor = 2.0f;  // smoothing of the turn [> 0]
    engine::Quat tRotation{1.0f, 0.0f, 0.0f, 0.0f};         // target local rotation
    engine::Vec3 ladderforward{0.0f};                       // written by the player; not read
    engine::Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the facing rotationX is measured from
    bool climb = false;                                     // a forced look is active
    engine::Quat smoothRotation{1.0f, 0.0f, 0.0f, 0.0f};    // kept for the scene; nothing reads it
    engine::Quat customRotation{1.0f, 0.0f, 0.0f, 0.0f};    // the forced look
    double timeDelay = 1.0;                                 // game time at which the forced look ends

    void Start() override;
    void Update() override;

    // The current local rotation becomes the centre of the range.
    void UpdateOrignalRotation();
    // Faces temp for one second.
    void SetTargetRotation(engine::Transform* temp);
    // Wraps once by a full turn beyond +-360, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);
};
