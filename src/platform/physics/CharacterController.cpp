#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/CapsuleShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeDigest.h"
#include "platform/time/Time.h"

namespace engine {

using physics_detail::Body;
using physics_detail::FromBt;
using physics_detail::ToBt;
using physics_detail::World;

namespace {

bool Blocks(const btCollisionObject* o, const btCollisionObject* self, uint32_t mask, int childIndex) {
    if (o == self) return false;
    const auto* b = static_cast<const Body*>(o->getUserPointer());
    if (!b) return false;
    const Collider* c = World::Get().ColliderOf(o, childIndex);
    if (!c || c->isTrigger || !c->gameObject()) return false;
    return (mask >> (c->gameObject()->layer & 31)) & 1u;
}

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self;
    uint32_t mask;
    btVector3 dir;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
    bool hit = false;
    SweepCallback(const btCollisionObject* s, uint32_t m, btVector3 d) : self(s), mask(m), dir(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* b = static_cast<const Body*>(o->getUserPointer());
        if (o == self || !b) return false;
        return b->collider ? Blocks(o, self, mask, -1) : true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (!Blocks(r.m_hitCollisionObject, self, mask, child)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we are moving away from (or along) do not stop us.
        if (n.dot(dir) >= -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        point = r.m_hitPointLocal;  // world space for sweeps
        hit = true;
        return r.m_hitFraction;
    }
};

// Contacts of the capsule with what blocks it; the two kinds below take what they need of each.
struct CapsuleContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    uint32_t mask;
    CapsuleContacts(const btCollisionObject* s, uint32_t m) : self(s), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* b = static_cast<const Body*>(o->getUserPointer());
        if (o == self || !b) return false;
        return b->collider ? Blocks(o, self, mask, -1) : true;
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool selfIsA = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        if (Blocks(other, self, mask, selfIsA ? index1 : index0)) Contact(p, selfIsA);
        return 0;
    }
    // `selfIsA`: the capsule is object A of the manifold point (its normal on B points toward A).
    virtual void Contact(const btManifoldPoint& p, bool selfIsA) = 0;
};

// Contacts of the capsule pushed a little down: what it stands on.
struct GroundCallback final : CapsuleContacts {
    std::vector<std::pair<btVector3, btVector3>> contacts;  // point on the other object, normal toward us
    using CapsuleContacts::CapsuleContacts;
    void Contact(const btManifoldPoint& p, bool selfIsA) override {
        if (p.getDistance() > 0.0f) return;
        const btVector3 n = selfIsA ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        if (n.y() > 0.05f) contacts.emplace_back(selfIsA ? p.m_positionWorldOnB : p.m_positionWorldOnA, n);
    }
};

// The deepest overlap of the capsule, as the push that ends it.
struct PenetrationCallback final : CapsuleContacts {
    btVector3 push{0, 0, 0};
    float deepest = 0.0f;
    using CapsuleContacts::CapsuleContacts;
    void Contact(const btManifoldPoint& p, bool selfIsA) override {
        const float d = p.getDistance();
        if (d >= deepest) return;
        deepest = d;
        push = (selfIsA ? p.m_normalWorldOnB : -p.m_normalWorldOnB) * -d;
    }
};

}  // namespace

struct CharacterController::Sweep {
    Vec3 pos{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec3 point{0.0f};    // where the capsule touched
    float moved = 0.0f;  // metres actually travelled
    bool hit = false;
};

std::unique_ptr<btCollisionShape> CharacterController::CreateShape(Vec3) const {
    return physics_detail::MakeCapsule(radius, std::max(height.value(), 2.0f * radius), 1);
}

uint64_t CharacterController::ShapeDigest() const {
    return physics_detail::Digest().Add(6).Add(center).Add(radius).Add(height).value();
}

Vec3 CharacterController::ClosestPointInShape(Vec3 p, Vec3) const {
    return physics_detail::ClosestOnCapsule(p, radius, std::max(height.value(), 2.0f * radius), 1);
}

// The rounded bottom touches the edge of a box with a slanted normal; what counts is the face under
// the touching point, a little further out from the capsule's axis.
bool CharacterController::GroundWalkable(const Sweep& s, Vec3 axis, float cosSlope) const {
    if (s.normal.y >= cosSlope) return true;
    Vec3 out(s.point.x - axis.x, 0.0f, s.point.z - axis.z);
    if (glm::length(out) < 1e-5f) return false;
    out = glm::normalize(out) * 0.01f;
    const Vec3 from = s.point + out + Vec3(0.0f, 0.05f, 0.0f);
    const Vec3 to = s.point + out - Vec3(0.0f, 0.05f, 0.0f);
    struct Probe final : btCollisionWorld::ClosestRayResultCallback {
        const btCollisionObject* self;
        uint32_t mask;
        Probe(const btVector3& a, const btVector3& b, const btCollisionObject* me, uint32_t m)
            : ClosestRayResultCallback(a, b), self(me), mask(m) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* b = static_cast<const Body*>(o->getUserPointer());
            return o != self && b && (!b->collider || Blocks(o, self, mask, -1));
        }
    };
    Probe probe(ToBt(from), ToBt(to), body()->object.get(), collisionMask);
    World::Get().bt()->rayTest(probe.m_rayFromWorld, probe.m_rayToWorld, probe);
    return probe.hasHit() && probe.m_hitNormalWorld.normalized().y() >= cosSlope;
}

bool CharacterController::OnGround(Vec3 pos, float cosSlope) const {
    btCollisionObject* self = body()->object.get();
    const btTransform saved = self->getWorldTransform();
    self->setWorldTransform(btTransform(saved.getBasis(), ToBt(pos - Vec3(0.0f, 2.0f * skinWidth, 0.0f))));
    GroundCallback cb(self, collisionMask);
    World::Get().bt()->contactTest(self, cb);
    self->setWorldTransform(saved);
    for (const auto& [point, normal] : cb.contacts) {
        Sweep s;
        s.point = FromBt(point);
        s.normal = glm::normalize(FromBt(normal));
        if (GroundWalkable(s, pos, cosSlope)) return true;
    }
    return false;
}

CharacterController::Sweep CharacterController::SweepTo(Vec3 from, Vec3 to) const {
    Sweep s;
    s.pos = from;
    const Vec3 delta = to - from;
    const float dist = glm::length(delta);
    if (dist < 1e-7f) return s;
    const Body* b = body();
    const btCollisionObject* self = b->object.get();
    const btMatrix3x3 basis = self->getWorldTransform().getBasis();
    const Vec3 dir = delta / dist;
    SweepCallback cb(self, collisionMask, ToBt(dir));
    // The swept capsule is the real one grown by the skin, so a stop keeps the skin's distance.
    const float r = std::max(radius.value(), 1e-3f) + skinWidth;
    btCapsuleShape swept(r, std::max(std::max(height.value(), 2.0f * radius) - 2.0f * radius, 0.0f));
    World::Get().bt()->convexSweepTest(&swept, btTransform(basis, ToBt(from)), btTransform(basis, ToBt(to)),
                                       cb, 0.0f);
    if (!cb.hit) {
        s.pos = to;
        s.moved = dist;
        return s;
    }
    s.hit = true;
    s.normal = glm::normalize(FromBt(cb.normal));
    s.point = FromBt(cb.point);
    s.moved = std::clamp(cb.m_closestHitFraction * dist - 1e-4f, 0.0f, dist);
    s.pos = from + dir * s.moved;
    return s;
}

Vec3 CharacterController::Recover(Vec3 pos) const {
    Body* b = body();
    btCollisionObject* self = b->object.get();
    const btTransform saved = self->getWorldTransform();
    for (int i = 0; i < 4; ++i) {
        self->setWorldTransform(btTransform(saved.getBasis(), ToBt(pos)));
        PenetrationCallback cb(self, collisionMask);
        World::Get().bt()->contactTest(self, cb);
        if (cb.deepest > -1e-4f) break;
        pos += FromBt(cb.push) + glm::normalize(FromBt(cb.push)) * (skinWidth * 0.5f);
    }
    self->setWorldTransform(saved);
    return pos;
}

uint8_t CharacterController::Move(Vec3 motion) {
    World& world = World::Get();
    world.PrepareQuery(collisionMask);
    Body* b = body();
    Transform* t = transform();
    if (!b || !b->object || !isActiveAndEnabled()) {
        t->SetPosition(t->position() + motion);
        return kCollidedNone;
    }
    if (glm::length(motion) < minMoveDistance) {
        velocity_ = Vec3(0.0f);
        return kCollidedNone;
    }
    const Vec3 start = FromBt(b->object->getWorldTransform().getOrigin());
    const Vec3 base = Recover(start);
    const float cosSlope = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    const Vec3 horizontal(motion.x, 0.0f, motion.z);
    const bool sideways = glm::length(horizontal) > 1e-6f;
    const float rise = std::max(motion.y, 0.0f);

    struct Attempt {
        Vec3 pos;
        uint8_t flags = kCollidedNone;
        bool steepLanding = false;  // came down on ground steeper than the slope limit
    };
    auto attempt = [&](float stepUp) {
        Attempt a{base};
        // Up: the upward part of the motion plus room to step over a ledge.
        float stepped = 0.0f;
        if (rise + stepUp > 0.0f) {
            const Sweep up = SweepTo(a.pos, a.pos + Vec3(0.0f, rise + stepUp, 0.0f));
            a.pos = up.pos;
            if (up.hit && up.moved < rise) a.flags |= kCollidedAbove;
            stepped = std::max(up.moved - rise, 0.0f);
        }
        // Across: slide along what we hit; ground steeper than the slope limit is a wall.
        Vec3 remaining = horizontal;
        for (int i = 0; i < 4 && glm::length(remaining) > 1e-6f; ++i) {
            const Sweep s = SweepTo(a.pos, a.pos + remaining);
            a.pos = s.pos;
            if (!s.hit) break;
            Vec3 n = s.normal;
            if (n.y < cosSlope) {
                a.flags |= kCollidedSides;
                n.y = 0.0f;
                if (glm::length(n) < 1e-5f) break;
                n = glm::normalize(n);
            }
            const float len = glm::length(remaining);
            remaining = remaining / len * std::max(len - s.moved, 0.0f);
            remaining -= n * glm::dot(remaining, n);
            if (glm::dot(remaining, horizontal) <= 0.0f) break;
        }
        // Down: undo the step and apply the downward part of the motion. Walkable ground stops
        // the fall; steeper ground (a slope or the edge of a ledge) is slid down.
        Vec3 down(0.0f, -(stepped + std::max(-motion.y, 0.0f)), 0.0f);
        for (int i = 0; i < 3 && down.y < -1e-6f; ++i) {
            const Sweep s = SweepTo(a.pos, a.pos + down);
            a.pos = s.pos;
            if (!s.hit) break;
            if (GroundWalkable(s, a.pos, cosSlope)) {
                a.flags |= kCollidedBelow;
                break;
            }
            if (i == 0) a.steepLanding = true;
            const float len = glm::length(down);
            down = down / len * std::max(len - s.moved, 0.0f);
            down -= s.normal * glm::dot(down, s.normal);
        }
        return a;
    };
    Attempt result = attempt(sideways ? std::max(stepOffset, 0.0f) : 0.0f);
    // A step that lands on too steep a slope would let the capsule climb it: walk without one.
    if (result.steepLanding && sideways && stepOffset > 0.0f) result = attempt(0.0f);
    // Convex sweeps can graze past an edge; what the capsule stands on is settled by contacts.
    const Vec3 pos = Recover(result.pos);
    uint8_t flags = result.flags;
    if (motion.y <= 0.0f && !(flags & kCollidedBelow) && OnGround(pos, cosSlope)) flags |= kCollidedBelow;

    const Vec3 moved = pos - start;
    t->SetPosition(t->position() + moved);
    world.PlaceCollider(*b);
    const double dt = Time::deltaTime();
    velocity_ = dt > 0.0 ? moved / static_cast<float>(dt) : Vec3(0.0f);
    flags_ = flags;
    grounded_ = (flags & kCollidedBelow) != 0;
    return flags;
}

}  // namespace engine
