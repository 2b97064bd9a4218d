#pragma once
// A triangle mesh in the object's own axes. Concave meshes are for static or kinematic use; a
// convex one (the hull of the vertices) may also belong to a moving rigid body.

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
  public:
    std::vector<Vec3> vertices;     // metres, object axes
    std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from outside
    bool convex = false;            // use the convex hull of the vertices

    std::unique_ptr<btCollisionShape> CreateShape(Vec3 lossyScale) const override;
    uint64_t ShapeDigest() const override;
    bool CountsFieldChanges() const override { return false; }  // plain fields
};

}  // namespace engine
