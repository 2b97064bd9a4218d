/*
 * Turns a shared height grid into a Bullet heightfield and reports where its centre lies. Bullet
 * centres such a shape on its own bounds, so CreateShape and ShapeCenter must derive the same
 * height range, or the ground would sit too high or too low.
 */
#include "platform/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeDigest.h"

namespace engine {

namespace {

// Bullet reads the heights in place: the shape keeps the grid alive.
class OwnedHeightfieldShape final : public btHeightfieldTerrainShape {
  public:
    // The base class is built before `grid` is moved into the member, so its reads still see the
    // grid.
    OwnedHeightfieldShape(std::shared_ptr<const Heightfield> grid, float minH, float maxH)
        : btHeightfieldTerrainShape(grid->width, grid->depth, grid->heights.data(), minH, maxH, 1, false),
          grid_(std::move(grid)) {}

  private:
    std::shared_ptr<const Heightfield> grid_;
};

}  // namespace

std::unique_ptr<btCollisionShape> TerrainCollider::CreateShape(Vec3) const {
    if (!terrain || terrain->width < 2 || terrain->depth < 2 ||
        terrain->heights.size() != static_cast<size_t>(terrain->width) * terrain->depth)
        return nullptr;
    float lo = terrain->MinHeight(), hi = terrain->MaxHeight();
    // A flat grid would have no thickness, so the range is widened to a millimetre.
    if (hi - lo < 1e-3f) hi = lo + 1e-3f;
    auto shape = std::make_unique<OwnedHeightfieldShape>(terrain, lo, hi);
    shape->setLocalScaling(btVector3(terrain->cellSize, 1.0f, terrain->cellSize));
    // Long rays across the map walk the grid instead of testing every cell.
    shape->buildAccelerator();
    return shape;
}

Vec3 TerrainCollider::ShapeCenter() const {
    if (!terrain) return Vec3(0.0f);
    float lo = terrain->MinHeight(), hi = terrain->MaxHeight();
    if (hi - lo < 1e-3f) hi = lo + 1e-3f;
    return terrain->origin + Vec3(terrain->SizeX() * 0.5f, (lo + hi) * 0.5f, terrain->SizeZ() * 0.5f);
}

uint64_t TerrainCollider::ShapeDigest() const {
    // The grid's address stands for its contents, so another grid changes the digest.
    return physics_detail::Digest().Add(5).AddBits(reinterpret_cast<uintptr_t>(terrain.get())).value();
}

}  // namespace engine
