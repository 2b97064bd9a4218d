#pragma once
// The view camera's pitch: vertical drags on the look area tilt the view within +-70 degrees,
// slower while "Aim" is held, with a slight idle sway. Frozen while the bullet camera plays; a
// forced look (SetAim, the player's LookAtEnemy) holds off drags for two seconds. It registers
// its camera as the mission's main camera.

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

class camerarotate : public engine::Component {
  public:
    float sensitivityY = 6.0f;  // degrees per 10 pixels of drag; aimSens or normalSens each frame
    float minimumY = -70.0f;    // degrees: lowest pitch
    float maximumY = 70.0f;     // degrees: highest pitch
    float rotationY = 0.0f;     // degrees of pitch from originalRotation; positive looks up
    float aimSens = 2.0f;       // while "Aim" is held
    float normalSens = 6.0f;
    float smooth = 0.5f;        // kept for the scene; nothing reads it
    bool stop = false;          // kept for the scene; nothing reads it
    float offsetY = 0.0f;       // degrees of kick per frame; 0 once the kick total reaches maxKickback
    float totalOffsetY = 0.0f;  // degrees: the kick total
    float resetSpeed = 1.0f;    // degrees per second of kick recovery
    float resetDelay = 0.0f;    // seconds during which recovery is held off
    float maxKickback = 0.0f;   // degrees: limit of the kick total
    float smoothFactor = 2.0f;  // smoothing of the tilt [> 0]
    engine::Quat tRotation{1.0f, 0.0f, 0.0f, 0.0f};         // target local rotation
    float idleSway = 0.01f;                                 // 0.002 while "Aim" is held
    double delay = 0.0;                                     // game time before which drags do not tilt
    engine::Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the rest rotation
    engine::Quat smoothRotation{1.0f, 0.0f, 0.0f, 0.0f};    // kept for the scene; nothing reads it

    void Awake() override;
    void Start() override;
    void Update() override;

    // The current local rotation becomes the rest, with `angle` degrees of pitch.
    void SetOrignalRotation(float angle);
    // Holds the pitch at `value` against drags for two seconds.
    void SetAim(float value);
    void dorecoil(float recoil) { (void)recoil; }
    static float ClampAngle(float angle, float min, float max);
};
