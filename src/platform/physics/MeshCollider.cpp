/*
 * Turns vertices and indices into a Bullet shape with the scale baked in, either a convex hull or
 * a triangle tree. Input that gives no shape returns null, which makes the world log a warning and
 * ignore the collider.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeDigest.h"

namespace engine {

namespace {

// A BVH mesh shape that owns its triangles (Bullet's shape only points at them).
class OwnedMeshShape final : public btBvhTriangleMeshShape {
  public:
    // The base is initialised before mesh_, so it reads the pointer before the move; the triangles
    // themselves stay where they are.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

  private:
    std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vec3 lossyScale) const {
    if (vertices.empty()) return nullptr;
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // False puts off the bounding box, which is then computed once for all points below.
        for (const Vec3& v : vertices) hull->addPoint(physics_detail::ToBt(v * lossyScale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    const size_t n = vertices.size();
    // One or two leftover indices are dropped: 7 indices make 2 triangles.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= n || indices[i + 1] >= n || indices[i + 2] >= n) return nullptr;  // bad data
        mesh->addTriangle(physics_detail::ToBt(vertices[indices[i]] * lossyScale),
                          physics_detail::ToBt(vertices[indices[i + 1]] * lossyScale),
                          physics_detail::ToBt(vertices[indices[i + 2]] * lossyScale));
    }
    if (mesh->getNumTriangles() == 0) return nullptr;
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

// Hashes all the data, so the cost grows with the mesh whenever the world polls a moving one.
uint64_t MeshCollider::ShapeDigest() const {
    physics_detail::Digest d;
    d.Add(4).Add(convex ? 1 : 0).AddBits(vertices.size()).AddBits(indices.size());
    for (const Vec3& v : vertices) d.Add(v);
    for (uint32_t i : indices) d.AddBits(i);
    return d.value();
}

}  // namespace engine
