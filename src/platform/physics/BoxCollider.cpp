/*
 * Sizes a box from its fields and the transform's scale, for Bullet and for nearest-point
 * look-ups; both work around the box's own centre.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeDigest.h"

namespace engine {

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vec3 lossyScale) const {
    const Vec3 half = glm::max(glm::abs(size.value() * lossyScale) * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(physics_detail::ToBt(half));
    // The margin lies inside a box; thin boxes (shells, planks) need a thinner one.
    const float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.05 gets a margin of 0.025.
    if (smallest < 0.08f) box->setMargin(smallest * 0.5f);
    return box;
}

uint64_t BoxCollider::ShapeDigest() const {
    return physics_detail::Digest().Add(1).Add(center).Add(size).value();
}

Vec3 BoxCollider::ClosestPointInShape(Vec3 p, Vec3 lossyScale) const {
    // No minimum here, so a flat box clamps points onto its plane.
    const Vec3 half = glm::abs(size.value() * lossyScale) * 0.5f;
    return glm::clamp(p, -half, half);
}

}  // namespace engine
