/*
 * Builds Bullet capsules and finds the nearest point of one, both from a radius and an end-to-end
 * height. The collider's methods pass their fields through one scaling helper first, so shape and
 * look-up agree; the character controller calls the two shared functions with unscaled sizes.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/physics/CapsuleShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeDigest.h"

namespace engine {

namespace physics_detail {

std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis) {
    radius = std::max(radius, 1e-4f);
    // Bullet wants the length between the cap centres: radius 0.5 and height 2 give 1. A height
    // below the diameter gives 0, a sphere.
    const float cylinder = std::max(height - 2.0f * radius, 0.0f);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

Vec3 ClosestOnCapsule(Vec3 p, float radius, float height, int axis) {
    const float halfSegment = std::max(height * 0.5f - radius, 0.0f);
    Vec3 onAxis(0.0f);
    onAxis[axis] = std::clamp(p[axis], -halfSegment, halfSegment);
    const Vec3 d = p - onAxis;
    const float len = glm::length(d);
    // Points inside come back unchanged, which also keeps a zero length out of the division.
    return len <= radius ? p : onAxis + d * (radius / len);
}

}  // namespace physics_detail

namespace {
// Radius takes the larger scale across the axis; height the scale along it.
void Scaled(const CapsuleCollider& c, Vec3 s, float& radius, float& height, int& axis) {
    // The axis indexes vectors later, so it must stay within 0 to 2.
    axis = std::clamp(c.direction.value(), 0, 2);
    s = glm::abs(s);
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    radius = std::abs(c.radius) * across;
    // Default sizes under scale (2, 1, 1) give radius 1 and height 2, a sphere.
    height = std::max(std::abs(c.height) * s[axis], 2.0f * radius);
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vec3 lossyScale) const {
    float r, h;
    int axis;
    Scaled(*this, lossyScale, r, h, axis);
    return physics_detail::MakeCapsule(r, h, axis);
}

uint64_t CapsuleCollider::ShapeDigest() const {
    return physics_detail::Digest().Add(3).Add(center).Add(radius).Add(height).Add(direction).value();
}

Vec3 CapsuleCollider::ClosestPointInShape(Vec3 p, Vec3 lossyScale) const {
    float r, h;
    int axis;
    Scaled(*this, lossyScale, r, h, axis);
    return physics_detail::ClosestOnCapsule(p, r, h, axis);
}

}  // namespace engine
