/*
 * Builds a Bullet sphere and answers closest-point queries from the same scaled radius, so both
 * agree on the sphere's size.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeDigest.h"

namespace engine {

namespace {
float ScaledRadius(float radius, Vec3 s) {
    // The largest axis wins: radius 0.5 at scale (1, -3, 2) gives 1.5. The floor keeps the radius
    // above zero.
    return std::max(std::abs(radius) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}), 1e-4f);
}
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vec3 lossyScale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(radius, lossyScale));
}

uint64_t SphereCollider::ShapeDigest() const {
    return physics_detail::Digest().Add(2).Add(center).Add(radius).value();
}

Vec3 SphereCollider::ClosestPointInShape(Vec3 p, Vec3 lossyScale) const {
    const float r = ScaledRadius(radius, lossyScale);
    const float d = glm::length(p);
    return d <= r ? p : p * (r / d);
}

}  // namespace engine
