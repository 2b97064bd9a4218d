#pragma once
// The ground of a map: a heightfield grid. Its object should sit at the world origin without
// rotation or scale; the grid's own origin places it. Always static.

#include <memory>

#include "platform/math/Heightfield.h"
#include "platform/physics/Collider.h"

namespace engine {

class TerrainCollider final : public Collider {
  public:
    TerrainCollider() { isStatic = true; }
    // Shared, not copied: the map keeps the grid alive for as long as its scene is loaded.
    std::shared_ptr<const Heightfield> terrain;

    std::unique_ptr<btCollisionShape> CreateShape(Vec3 lossyScale) const override;
    uint64_t ShapeDigest() const override;
    bool CountsFieldChanges() const override { return false; }  // plain fields
    Vec3 ShapeCenter() const override;
};

}  // namespace engine
