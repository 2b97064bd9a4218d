#pragma once
// The capsule mover of a walking character (the player). Move() slides the capsule along what it
// hits, climbs steps up to stepOffset, walks up slopes up to slopeLimit (steeper ground acts as a
// wall) and sticks to the ground when walking down. Triggers see it like any collider. It is
// moved only by Move() (or by placing its transform, which teleports it) and never by the physics
// step. Height and centre may change at any time (crouching).

#include <cstdint>

#include "platform/physics/Collider.h"

namespace engine {

enum CollisionFlags : uint8_t {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

class CharacterController final : public Collider {
  public:
    ShapeField<Vec3> center = Vec3(0.0f, 1.0f, 0.0f);  // metres, object axes: the capsule's middle
    ShapeField<float> height = 2.0f;                   // metres, end to end [>= 2 * radius]
    ShapeField<float> radius = 0.5f;                   // metres [> 0]
    float slopeLimit = 45.0f;                          // degrees; steeper ground is a wall [0 .. 90]
    float stepOffset = 0.3f;                           // metres; higher ledges block [>= 0, < height]
    float skinWidth = 0.02f;               // metres kept between the capsule and what it touches [> 0]
    float minMoveDistance = 0.0f;          // metres; shorter moves are ignored [>= 0]
    uint32_t collisionMask = 0xFFFFFFFFu;  // layers that block the capsule

    // Moves by `motion` (metres, world axes) with collisions. Returns what the capsule touched.
    uint8_t Move(Vec3 motion);

    bool isGrounded() const { return grounded_; }
    uint8_t collisionFlags() const { return flags_; }
    // Actual displacement of the last Move divided by the frame time, m/s.
    Vec3 velocity() const { return velocity_; }

    std::unique_ptr<btCollisionShape> CreateShape(Vec3 lossyScale) const override;
    uint64_t ShapeDigest() const override;
    Vec3 ClosestPointInShape(Vec3 p, Vec3 lossyScale) const override;
    Vec3 ShapeCenter() const override { return center; }

  private:
    struct Sweep;
    Sweep SweepTo(Vec3 from, Vec3 to) const;
    Vec3 Recover(Vec3 pos) const;
    bool GroundWalkable(const Sweep& s, Vec3 axis, float cosSlope) const;
    bool OnGround(Vec3 pos, float cosSlope) const;

    bool grounded_ = false;
    uint8_t flags_ = kCollidedNone;
    Vec3 velocity_{0.0f};
};

}  // namespace engine
