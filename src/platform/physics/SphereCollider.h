#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
  public:
    ShapeField<Vec3> center = Vec3(0.0f);  // metres, in the object's own axes
    ShapeField<float> radius = 0.5f;       // metres before scale (the largest scale axis applies) [> 0]

    std::unique_ptr<btCollisionShape> CreateShape(Vec3 lossyScale) const override;
    uint64_t ShapeDigest() const override;
    Vec3 ClosestPointInShape(Vec3 p, Vec3 lossyScale) const override;
    Vec3 ShapeCenter() const override { return center; }
};

}  // namespace engine
