#pragma once
// The intro's follow camera: placed at the environment's offset from the animal it shows, aimed
// at it once, then drifting gently around that spot. Larger animals get a wider view.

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

    // 1 for an elephant level, 2 for a dinosaur level, else 0.
    int AnimalIndex() const;
    int EnvironmentID() const;

    void SetTarget(engine::Transform* temp);
    void Update() override;
};
