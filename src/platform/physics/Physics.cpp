/*
 * Answers ray and overlap queries on the Bullet world and passes settings and stepping on to it. A
 * query first has the world build queued colliders and place moved ones, then runs Bullet with a
 * callback that holds a QueryFilter. The filter works twice: on broadphase proxies, to skip whole
 * objects early, and on the collider behind a reported hit, because a rigid body can hold several
 * colliders with different layers. Fill then turns Bullet's ray fractions into metres.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <unordered_map>

#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

using physics_detail::Body;
using physics_detail::FromBt;
using physics_detail::ToBt;
using physics_detail::World;

bool Physics::queriesHitTriggers = true;
bool Physics::autoSyncTransforms = true;

namespace {

// Longer rays lose all precision in float; no map is anywhere near this size.
constexpr float kMaxRay = 10000.0f;

struct QueryFilter {
    uint32_t mask;
    bool triggers;
    bool Accepts(const Collider* c) const {
        if (!c || !c->gameObject()) return false;
        if (c->isTrigger && !triggers) return false;
        // Shifts the layer's bit down to bit 0: layer 5 with mask 0x20 gives 1. The & 31 keeps the
        // shift below 32, beyond which it would be undefined.
        return (mask >> (c->gameObject()->layer & 31)) & 1u;
    }
    // Broadphase stage: a plain collider is decided here; a rigid body's children one by one later.
    bool AcceptsProxy(const btBroadphaseProxy* proxy) const {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* b = static_cast<const Body*>(o->getUserPointer());
        if (!b) return false;
        // The record of a rigid body has no collider of its own, so it passes here and its
        // children are judged when a hit comes in.
        return b->collider ? Accepts(b->collider) : true;
    }
};

bool TriggersWanted(QueryTriggers t) {
    return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && Physics::queriesHitTriggers);
}

// For a convex child of a compound, Bullet puts the child's number in the triangle field.
// ColliderOf needs it just for bodies with several children; -1 means no number was given.
int ChildIndex(const btCollisionWorld::LocalRayResult& r) {
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

Collider* HitCollider(const btCollisionWorld::LocalRayResult& r) {
    return World::Get().ColliderOf(r.m_collisionObject, ChildIndex(r));
}

struct ClosestCallback final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 normal;
    Collider* collider = nullptr;
    explicit ClosestCallback(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.AcceptsProxy(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = HitCollider(r);
        // A refused hit returns the old fraction, so the ray is not shortened and a filtered-out
        // collider cannot hide an accepted one behind it.
        if (!filter.Accepts(c) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        // Some shapes report the normal in the object's own axes; the basis turns it into world
        // axes.
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct AllCallback final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    struct Entry {
        float fraction;
        btVector3 normal;
    };
    // Keyed by collider because one ray can cross several triangles of the same mesh; the smallest
    // fraction is kept.
    std::unordered_map<Collider*, Entry> nearest;
    explicit AllCallback(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.AcceptsProxy(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = HitCollider(r);
        if (!filter.Accepts(c)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto [it, added] = nearest.try_emplace(c, Entry{r.m_hitFraction, n});
        if (!added && r.m_hitFraction < it->second.fraction) it->second = Entry{r.m_hitFraction, n};
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep collecting to the end of the ray
    }
};

// Expects the unit direction and the capped length that the ray was cast with: fraction 0.25 of a
// 40 m ray is a hit at 10 m.
void Fill(RaycastHit& hit, Collider* c, Vec3 origin, Vec3 dir, float length, float fraction,
          const btVector3& n) {
    hit.distance = fraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(FromBt(n));
    hit.collider = c;
    // A solid collider under a body is part of its compound; only triggers need the look-up.
    const Body* b = c ? c->body() : nullptr;
    // A solid collider standing alone gets null, and so does a solid character capsule even below
    // a Rigidbody, since it never joins a compound.
    hit.rigidbody = !b             ? nullptr
                    : b->owner     ? b->owner->rigidbody
                    : c->isTrigger ? c->attachedRigidbody()
                                   : nullptr;
}

// Changes its arguments in place: direction (0, 0, 5) becomes (0, 0, 1) and the default distance
// becomes kMaxRay. Callers must use the changed values for both the ray and Fill.
bool Prepare(Vec3& direction, float& maxDistance, uint32_t layerMask) {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too, along with a zero direction and a
    // distance of 0 or less.
    if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return false;
    direction /= len;
    maxDistance = std::min(maxDistance, kMaxRay);
    // Solid colliders on other layers may stay at their old place, so the filter must use this
    // same mask.
    World::Get().PrepareQuery(layerMask);
    return true;
}

}  // namespace

Vec3 Physics::gravity() {
    return FromBt(World::Get().bt()->getGravity());
}

// Rigid bodies with useGravity off are not affected, as they are built with
// BT_DISABLE_WORLD_GRAVITY.
void Physics::SetGravity(Vec3 g) {
    World::Get().bt()->setGravity(ToBt(g));
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    // Cleared before anything can fail, so a miss never leaves the caller with an earlier hit.
    hit = RaycastHit{};
    if (!Prepare(direction, maxDistance, layerMask)) return false;
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    ClosestCallback cb(QueryFilter{layerMask, TriggersWanted(triggers)});
    World::Get().bt()->rayTest(from, to, cb);
    if (!cb.collider) return false;
    Fill(hit, cb.collider, origin, direction, maxDistance, cb.m_closestHitFraction, cb.normal);
    return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    if (!Prepare(direction, maxDistance, layerMask)) return hits;
    AllCallback cb(QueryFilter{layerMask, TriggersWanted(triggers)});
    World::Get().bt()->rayTest(ToBt(origin), ToBt(origin + direction * maxDistance), cb);
    hits.reserve(cb.nearest.size());
    for (auto& [c, e] : cb.nearest) {
        RaycastHit h;
        Fill(h, c, origin, direction, maxDistance, e.fraction, e.normal);
        hits.push_back(h);
    }
    // The map has no order of its own, so the nearest-first promise rests on this sort; hits at
    // equal distance come in no fixed order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
    struct Callback final : btCollisionWorld::ContactResultCallback {
        QueryFilter filter;
        std::vector<Collider*> found;
        explicit Callback(QueryFilter f) : filter(f) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.AcceptsProxy(proxy); }
        btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet also reports near misses with a positive gap; those are not overlaps.
            if (p.getDistance() > 0.0f) return 0;
            Collider* c = World::Get().ColliderOf(w1->getCollisionObject(), index1);
            // A collider can give several contact points, so it is added once, in the order found.
            if (filter.Accepts(c) && std::find(found.begin(), found.end(), c) == found.end())
                found.push_back(c);
            return 0;
        }
    };
    World::Get().PrepareQuery(layerMask);
    // A radius of 0 or less still tests a tiny sphere of 0.1 mm instead of finding nothing.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world, so it makes no pairs and triggers do not notice it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Callback cb(QueryFilter{layerMask, TriggersWanted(triggers)});
    World::Get().bt()->contactTest(&probe, cb);
    return cb.found;
}

Vec3 Physics::ClosestPoint(Vec3 point, const Collider& collider) {
    return collider.ClosestPoint(point);
}

// Sets both directions, because the pair filter reads just one row: ignoring 3 and 5 sets bit 5 in
// row 3 and bit 3 in row 5. Layers outside 0 to 31 are skipped silently. Rays and OverlapSphere do
// not use this table, they go by layerMask.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    auto& m = World::Get().ignoreMask;
    if (ignore) {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    } else {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (World::Get().ignoreMask[layer1] >> layer2) & 1u;
}

// Works even with autoSyncTransforms off, and also places the solid colliders that a step or a
// narrower query would leave waiting.
void Physics::SyncTransforms() {
    World::Get().SyncAll();
}

// With 0 seconds or less nothing is simulated, but moved transforms are still synced and trigger
// changes still reported.
void Physics::Simulate(float seconds) {
    World::Get().Step(seconds);
}

int Physics::colliderCount() {
    return World::Get().colliderCount();
}

// Non-static colliders standing alone are kept awake, so they count even when they do not move.
int Physics::activeObjectCount() {
    return World::Get().activeObjectCount();
}

}  // namespace engine
