#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    ShapeField<Vec3> center = Vec3(0.0f);  // metres, in the object's own axes
    ShapeField<Vec3> size = Vec3(1.0f);    // metres, full extents before the transform's scale [> 0]

    std::unique_ptr<btCollisionShape> CreateShape(Vec3 lossyScale) const override;
    uint64_t ShapeDigest() const override;
    Vec3 ClosestPointInShape(Vec3 p, Vec3 lossyScale) const override;
    Vec3 ShapeCenter() const override { return center; }
};

}  // namespace engine
