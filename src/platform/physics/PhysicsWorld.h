#pragma once
// Internal to the physics module: the Bullet world and the bookkeeping that ties colliders and
// rigid bodies to Bullet objects. Game code uses Physics.h and the component headers instead.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/math/MathTypes.h"
#include "platform/object/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

namespace physics_detail {

inline btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// The Bullet side of one collider or one rigid body.
struct Body {
    Collider* collider = nullptr;               // a collider's body ...
    Rigidbody* rigidbody = nullptr;             // ... or a rigid body's compound
    std::unique_ptr<btCollisionShape> shape;    // the collider's shape, scale applied
    std::unique_ptr<btCollisionObject> object;  // in the world: standalone collider or rigid body
    Body* owner = nullptr;                      // collider inside a rigid body: that body's Body
    std::vector<Body*> children;                // rigid body: its colliders, in compound order
    std::unique_ptr<btCompoundShape> compound;
    Mat4 placed{0.0f};             // world matrix the object was last placed from
    Transform* watched = nullptr;  // mover: the transform it follows
    uint64_t serial = 0;           // mover: when it joined, so moved bodies sync in join order
    // The rigid body the collider belongs to (Collider::attachedRigidbody), kept until the hierarchy
    // or the set of rigid bodies changes.
    mutable Rigidbody* attached = nullptr;
    mutable uint64_t attachedStamp = ~0ull;
    Vec3 placedScale{1.0f};
    uint64_t digest = 0;  // collider fields the shape was made from
    bool isStatic = false;
    bool isTrigger = false;
    bool kinematic = false;  // moved by its transform, not by the simulation
    // Mover: its transform moved and it is not placed yet (see World::SyncMoved).
    bool pending = false;
    // A standalone solid collider: only queries for its layer and moving rigid bodies and triggers
    // that can meet its layer see it, so it is placed when one of those asks.
    bool deferrable = false;
    uint32_t layerBit = 0;  // deferrable: its layer when it last moved
};

class World {
  public:
    static World& Get();
    ~World();

    btDiscreteDynamicsWorld* bt() { return world_.get(); }

    // Components announce themselves; Bullet objects are made when next needed.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void RefreshCollider(Collider* c);  // rebuild now
    void RefreshRigidbody(Rigidbody* rb);

    // Makes pending bodies and (with autoSync) re-places the ones whose transforms moved since the
    // last sync, of those a query for `layers` can see. Cheap when nothing changed.
    void PrepareQuery(uint32_t layers = ~0u);
    // Re-places every mover whose transform moved and rebuilds those whose shape fields or
    // settings changed, whatever autoSync says.
    void SyncAll();
    void Step(float seconds);

    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    // World placement of a collider's shape frame (shape centre applied, no scale).
    static btTransform ShapeFrame(const Collider& c, const Mat4& world, Vec3 scale);
    // Places a collider's standalone object (or its compound child) from its transform now.
    void PlaceCollider(Body& b);

    // A rigid body appeared, went or changed its enabled state: cached attachments are stale.
    void RigidsChanged() { ++rigidsVersion_; }
    Rigidbody* AttachedRigidbody(const Body& b) const;

    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int activeObjectCount() const;
    uint32_t ignoreMask[32];  // bit j of entry i: layers i and j do not meet

  private:
    World();
    void EnsureHook();
    void MaybeDropHook();
    void FlushPending();
    void CreateCollider(Collider* c);
    void DestroyCollider(Collider* c);
    void CreateRigid(Rigidbody* rb);
    void DestroyRigid(Rigidbody* rb);
    void AddStandalone(Body& b);
    void RebuildCompound(Body& rb);
    bool Changed(const Body& b) const;
    void CollectChanged(std::vector<Body*>& out);
    void Place(Body& b);
    void SyncMoved(uint32_t layers);
    uint32_t MetLayers() const;
    void Rebuild(const std::vector<Body*>& bodies);
    void AddMover(Body& b, Transform* t);
    void RemoveMover(Body& b);
    void WriteBack();
    void UpdateTriggers();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::unordered_map<Collider*, std::unique_ptr<Body>> colliders_;
    std::unordered_map<Rigidbody*, std::unique_ptr<Body>> rigids_;
    std::vector<Collider*> pendingColliders_;
    std::vector<Rigidbody*> pendingRigids_;
    std::vector<Body*> movers_;  // non-static standalone colliders and rigid bodies: synced
    // Movers whose settings are plain fields (rigid bodies, meshes): looked at before every query.
    // The others only after a shape field changed somewhere.
    std::vector<Body*> polled_;
    uint64_t seenFieldChanges_ = ~0ull;
    std::unordered_multimap<const Transform*, Body*> watchers_;  // movers by the transform they follow
    uint64_t nextSerial_ = 0;
    uint64_t rigidsVersion_ = 0;
    std::vector<Transform*> moved_;  // scratch for SyncMoved
    std::vector<Body*> movedBodies_;
    // Movers whose transforms moved and that are not placed yet, in join order, and the layers
    // among them that wait.
    std::vector<Body*> unplaced_;
    uint32_t waitingLayers_ = 0;
    bool othersWaiting_ = false;  // a rigid body, trigger or character among them

    struct Pair {
        Ref<Collider> a, b;
    };
    std::unordered_map<uint64_t, Pair> overlaps_;
    uint32_t hookId_ = 0;
    bool hooked_ = false;
};

}  // namespace physics_detail
}  // namespace engine
