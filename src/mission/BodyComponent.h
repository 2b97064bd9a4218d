#pragma once
// One hit zone of an animal, on one of its colliders. Shots never touch an animal's health
// directly: the zone scales the weapon's damage by zone, forwards it to the animal and answers
// whether a shot earns the bullet camera.

#include <string>

#include "mission/BodyPart.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

namespace HX {

class AI;

class BodyComponent final : public engine::Component {
  public:
    BodyPart currentPart = BodyPart::Main;  // the zone this collider stands for
    engine::Ref<AI> health;                 // the nearest AI on this object or its ancestors

    void Start() override;

    // value x the zone's factor: Head 2, Leg 0.85, every other zone 1.
    float HitDamage(float value) const;
    void Damage(float value, engine::Vec3 hitPoint);
    // Whether this shot, with this weapon damage, kills a target and completes the level.
    bool IsActionCamera(float damage);
    bool IsAlive();
    int ActionCameraIndex();
    std::string Name();
    // The point of this zone's collider closest to the hit point (the hit point without one).
    engine::Vec3 getClosetBound(engine::Vec3 hitPoint) const;
    void ActionCam(bool value);

  private:
    // The animal, looked up again if the zone is used before it started.
    AI* Owner();
};

}  // namespace HX
