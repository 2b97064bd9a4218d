#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
  public:
    ShapeField<Vec3> center = Vec3(0.0f);  // metres, in the object's own axes
    ShapeField<float> radius = 0.5f;       // metres [> 0]
    ShapeField<float> height = 2.0f;       // metres, end to end with the caps [>= 2 * radius; less: a sphere]
    ShapeField<int> direction = 1;         // axis of the capsule: 0 = X, 1 = Y, 2 = Z

    std::unique_ptr<btCollisionShape> CreateShape(Vec3 lossyScale) const override;
    uint64_t ShapeDigest() const override;
    Vec3 ClosestPointInShape(Vec3 p, Vec3 lossyScale) const override;
    Vec3 ShapeCenter() const override { return center; }
};

}  // namespace engine
