#pragma once
// The intro's follow camera: placed at the environment's offset from the animal it shows, aimed
// at it once, then drifting gently around that spot. Larger animals get a wider view. With a
// turn allowed it also turns, within limits, to keep the animal where the screen is clear of the
// briefing: an animal that walks off stays in the picture.

#include <string>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

class CameraFollow : public engine::Component {
  public:
    struct Offset {
        std::string Name;          // a label (the environment)
        engine::Vec3 Value{0.0f};  // metres from the target
        float Angle = 0.0f;        // degrees: the camera's yaw once aimed
    };

    std::vector<Offset> Offsets;            // one per environment id, in id order
    engine::Ref<engine::Transform> target;  // followed
    float smoothSpeed = 0.125f;             // fraction per second of the way to the wanted spot
    engine::Vec3 offset{0.0f};              // metres: the current offset from the target
    float tempAngle = 0.0f;                 // radians: the drift's phase
    float maxTurn = 0.0f;                   // degrees the view may yaw from its first aim; 0 keeps it still
    float maxPitch = 0.0f;                  // degrees it may pitch from its first aim [>= 0]
    float turnRate = 2.0f;                  // fraction per second of the way to the framing turn
    engine::Vec2 frameAt{0.5f, 0.5f};       // viewport point (0..1, +y up) where the animal should sit
    float aimHeight = 0.5f;                 // metres above the target's origin that are framed

    // 1 for an elephant level, 2 for a dinosaur level, else 0.
    int AnimalIndex() const;
    int EnvironmentID() const;

    void SetTarget(engine::Transform* temp);
    void Update() override;

    // Yaw and pitch (degrees) that put `point` at `frameAt` seen from `eye`, before the limits.
    engine::Vec2 FramingAngles(engine::Vec3 eye, engine::Vec3 point) const;

  private:
    void Frame(float dt);
    engine::Vec2 firstAim_{0.0f};  // yaw and pitch, degrees, as SetTarget aimed
    bool framed_ = false;          // the first framing is taken at once, later ones eased
};
