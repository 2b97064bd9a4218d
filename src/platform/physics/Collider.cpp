/*
 * Queues colliders with the physics world when they are enabled and answers bounds and
 * nearest-point questions. What needs the Bullet shape calls PrepareQuery first, which builds
 * queued colliders and fills body_; with no usable shape the answer falls back to a plain point.
 * ClosestPoint carries the point into the shape's frame, lets the virtual ClosestPointInShape
 * answer there and carries the result back.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <limits>

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;
using physics_detail::World;

bool Bounds::Contains(Vec3 p) const {
    return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
}

// body_ is left out and stays null: the world's record belongs to the original, and a copy gets
// its own once it is enabled.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger(other.isTrigger),
      isStatic(other.isStatic),
      friction(other.friction),
      bounciness(other.bounciness) {}

Collider::~Collider() {
    if (body_) World::Get().Unregister(this);
}

void Collider::OnEnable() {
    World::Get().Register(this);
}

void Collider::OnDisable() {
    World::Get().Unregister(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    GameObject* go = gameObject();
    return go ? go->GetComponentInParent<Rigidbody>() : nullptr;
}

// The world destroys the body and builds a new one, so a pointer taken from body() earlier is
// stale. Trigger overlaps are carried over, so the rebuild itself causes no exit and enter calls.
void Collider::RefreshShape() {
    World::Get().RefreshCollider(this);
}

Bounds Collider::bounds() const {
    World::Get().PrepareQuery();
    Bounds out;
    if (!body_ || !body_->shape) {
        out.min = out.max = transform()->position();
        return out;
    }
    const Mat4 m = transform()->localToWorldMatrix();
    // The column lengths are the scale, e.g. a column (0, 3, 4) gives 5. ShapeFrame divides it
    // out, because the shape has the scale built in.
    const Vec3 scale(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
    btVector3 lo, hi;
    body_->shape->getAabb(World::ShapeFrame(*this, m, scale), lo, hi);
    out.min = FromBt(lo);
    out.max = FromBt(hi);
    return out;
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
    const Mat4 m = transform()->localToWorldMatrix();
    const Vec3 scale(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
    // The frame rotates and shifts but never scales, so invXform undoes it: with an unrotated
    // frame at (10, 0, 0), the point (12, 0, 0) becomes (2, 0, 0).
    const btTransform frame = World::ShapeFrame(*this, m, scale);
    const Vec3 local = FromBt(frame.invXform(ToBt(point)));
    return FromBt(frame * ToBt(ClosestPointInShape(local, scale)));
}

namespace {

Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    // Ericson, Real-Time Collision Detection 5.1.5.
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // Behind a along both edges, so that corner is nearest. A triangle shrunk to one point also
    // ends here, as both products are 0.
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // Beside edge ab: with a (0, 0, 0), b (1, 0, 0), c (0, 1, 0) and p (0.5, -1, 0), vc is -1 and
    // the fraction 0.5 / 1, giving (0.5, 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Over the face: for that triangle and p (0.25, 0.25, 1), va is 0.5 and vb and vc are 0.25,
    // giving (0.25, 0.25, 0).
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

struct NearestTriangle final : btTriangleCallback {
    Vec3 p;
    Vec3 best{0.0f};
    // Squared metres; the largest float also marks that no triangle has been seen yet.
    float bestDist = std::numeric_limits<float>::max();
    void processTriangle(btVector3* t, int, int) override {
        const Vec3 q = ClosestOnTriangle(p, FromBt(t[0]), FromBt(t[1]), FromBt(t[2]));
        const float d = glm::dot(q - p, q - p);
        if (d < bestDist) {
            bestDist = d;
            best = q;
        }
    }
};

}  // namespace

// Meshes and terrain: the nearest point over the triangles; convex hulls through GJK. A point
// inside a concave mesh is not detected and gets the nearest surface point.
Vec3 Collider::ClosestPointInShape(Vec3 p, Vec3) const {
    World::Get().PrepareQuery();
    if (!body_ || !body_->shape) return p;
    const btCollisionShape* shape = body_->shape.get();
    if (shape->isConcave()) {
        NearestTriangle cb;
        cb.p = p;
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        // Search a box around the point that grows until it holds a triangle.
        float reach = 1.0f;
        const float limit =
            (FromBt(hi) - FromBt(lo)).length() + glm::length(p - FromBt((lo + hi) * 0.5f)) + 1.0f;
        while (cb.bestDist == std::numeric_limits<float>::max() && reach < 2.0f * limit) {
            static_cast<const btConcaveShape*>(shape)->processAllTriangles(&cb, ToBt(p - Vec3(reach)),
                                                                           ToBt(p + Vec3(reach)));
            reach *= 4.0f;
        }
        return cb.bestDist == std::numeric_limits<float>::max() ? p : cb.best;
    }
    if (shape->isConvex()) {
        btSphereShape pointShape(0.0f);
        pointShape.setMargin(0.0f);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        btGjkPairDetector gjk(static_cast<const btConvexShape*>(shape), &pointShape, &simplex, &epa);
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = btTransform::getIdentity();
        input.m_transformB = btTransform(btQuaternion::getIdentity(), ToBt(p));
        btPointCollector out;
        gjk.getClosestPoints(input, out, nullptr);
        if (!out.m_hasResult || out.m_distance <= 0.0f) return p;  // inside
        // Bullet reports the point on B (the query point) and a normal from B towards A, so
        // walking the distance along it lands on the shape. For a box of half side 1 and p (3, 0,
        // 0): 3 - 2 = 1, the face.
        return FromBt(out.m_pointInWorld + out.m_normalOnBInWorld * out.m_distance);
    }
    return p;
}

}  // namespace engine
