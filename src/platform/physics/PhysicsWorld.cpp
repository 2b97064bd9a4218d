#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/text/Log.h"
#include "platform/time/FrameLoop.h"

namespace engine::physics_detail {
namespace {

Vec3 ScaleOf(const Mat4& m) {
    return Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
}

Quat RotationOf(const Mat4& m, Vec3 scale) {
    Mat3 r(Vec3(m[0]) / std::max(scale.x, 1e-12f), Vec3(m[1]) / std::max(scale.y, 1e-12f),
           Vec3(m[2]) / std::max(scale.z, 1e-12f));
    return glm::normalize(glm::quat_cast(r));
}

bool NearlySame(Vec3 a, Vec3 b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-5f)));
}

int LayerOf(const Body& b) {
    const Component* c = b.collider ? static_cast<const Component*>(b.collider) : b.rigidbody;
    return c && c->gameObject() ? c->gameObject()->layer : 0;
}

Rigidbody* RigidOf(const Body& b) {
    return World::Get().AttachedRigidbody(b);
}

bool IsDynamicRigid(const Body& b) {
    return b.rigidbody && !b.kinematic;
}

// Decides which pairs the broadphase keeps: contacts for moving rigid bodies, overlaps for
// triggers, nothing between two pieces of static scenery.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* b0 = static_cast<const Body*>(o0->getUserPointer());
        const auto* b1 = static_cast<const Body*>(o1->getUserPointer());
        if (!b0 || !b1) return false;
        // Only a moving rigid body or a trigger makes a pair worth keeping; most pairs (hit zones
        // against each other and the ground) stop here.
        if (!(IsDynamicRigid(*b0) || IsDynamicRigid(*b1) || b0->isTrigger || b1->isTrigger)) return false;
        if (b0->isStatic && b1->isStatic) return false;
        const int l0 = LayerOf(*b0), l1 = LayerOf(*b1);
        if (World::Get().ignoreMask[l0 & 31] & (1u << (l1 & 31))) return false;
        Rigidbody* r0 = RigidOf(*b0);
        if (r0 && r0 == RigidOf(*b1)) return false;
        return true;
    }
};

// Whether the pair filter could keep a pair with this object: a moving rigid body or a trigger.
bool WantsPairs(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* b = o ? static_cast<const Body*>(o->getUserPointer()) : nullptr;
    return b && (IsDynamicRigid(*b) || b->isTrigger);
}

// Bullet's two-tree broadphase, except that an object the pair filter would never pair with
// anything but a moving rigid body or a trigger (hit zones, the player's capsule, kinematic
// bodies) looks only at those when it moves, instead of searching both trees for everything it
// overlaps and handing each find to the filter. The trees, and so every ray, stay the same; the
// pairs found are the same, and only the order differs when one move finds several at once.
class Broadphase final : public btDbvtBroadphase {
  public:
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int group, int mask, btDispatcher* dispatcher) override {
        btBroadphaseProxy* proxy =
            btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
        if (WantsPairs(proxy)) wanting_.push_back(static_cast<btDbvtProxy*>(proxy));
        return proxy;
    }

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        std::erase(wanting_, static_cast<btDbvtProxy*>(proxy));
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }

    void setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override {
        auto* proxy = static_cast<btDbvtProxy*>(absProxy);
        if (m_deferedcollide || std::find(wanting_.begin(), wanting_.end(), proxy) != wanting_.end()) {
            btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
            return;
        }
        // The base class looks for new pairs when the box left its fattened leaf (it counts that
        // as an update done) or the object came back from the fixed tree.
        const bool wasFixed = proxy->stage == STAGECOUNT;
        const unsigned done = m_updates_done;
        // Legs swing through a few centimetres every frame: a leaf fattened by a stride's swing
        // is re-sorted in the tree every few steps instead of every frame. Rays and contacts test
        // the shapes themselves; the leaf only decides what gets tested.
        const btScalar margin = gDbvtMargin;
        gDbvtMargin = kZoneMargin;
        m_deferedcollide = true;
        btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
        m_deferedcollide = false;
        gDbvtMargin = margin;
        if (!wasFixed && m_updates_done == done) return;
        // The base class would have gone through the fixed tree first, then the moving one.
        for (const bool fixed : {true, false})
            for (btDbvtProxy* other : wanting_)
                if ((other->stage == STAGECOUNT) == fixed && other != proxy &&
                    Intersect(other->leaf->volume, proxy->leaf->volume)) {
                    m_paircache->addOverlappingPair(other, proxy);
                    ++m_newpairs;
                }
        // Its finds also paced the clean-up of stale pairs; every such move found one at least.
        ++m_newpairs;
    }

    const std::vector<btDbvtProxy*>& wanting() const { return wanting_; }

  private:
    static constexpr btScalar kZoneMargin = 0.25f;  // metres around a quiet object's box
    std::vector<btDbvtProxy*> wanting_;             // in the order they joined
};

// Marks (in Bullet's second user index) an object that only its placement moves.
constexpr int kPlacedOnly = 1;

// Bullet refreshes the box of every active object on each step. A solid collider standing alone
// (a hit zone) is kept active so that sleeping triggers still meet it, but nothing moves it save
// its placement, which refreshes its box there and then: the step leaves it out.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if ((m_forceUpdateAllAabbs || o->isActive()) && o->getUserIndex2() != kPlacedOnly)
                updateSingleAabb(o);
        }
    }
};

uint64_t PairKey(const Collider* a, const Collider* b) {
    uint64_t ia = a->handle().index, ib = b->handle().index;
    if (ia > ib) std::swap(ia, ib);
    return (ia << 32) | ib;
}

void SendTrigger(Collider& self, Collider& other, bool enter) {
    const char* op = enter ? "OnTriggerEnter" : "OnTriggerExit";
    Ref<Collider> otherRef(&other);
    auto deliver = [&](GameObject* go) {
        if (!go) return;
        Collider* o = otherRef.get();
        if (!o) return;
        go->SendMessage(op, MessageArg(o->gameObject()));
        std::vector<Ref<Component>> listeners;
        for (const auto& c : go->components())
            if (dynamic_cast<TriggerListener*>(c.get())) listeners.emplace_back(c.get());
        for (auto& ref : listeners) {
            Component* c = ref.get();
            o = otherRef.get();
            if (!c || !o || !c->isActiveAndEnabled()) continue;
            auto* l = dynamic_cast<TriggerListener*>(c);
            if (enter)
                l->OnTriggerEnter(*o);
            else
                l->OnTriggerExit(*o);
        }
    };
    Ref<GameObject> own(self.gameObject());
    Rigidbody* rb = self.attachedRigidbody();
    Ref<GameObject> rbObject(rb ? rb->gameObject() : nullptr);
    deliver(own.get());
    if (rbObject.get() && rbObject.get() != own.get()) deliver(rbObject.get());
}

}  // namespace

World& World::Get() {
    // Never destroyed: colliders may still be torn down while the process exits.
    static World* world = new World();
    return *world;
}

World::World() {
    // Bullet's default pools hold 4096 contact manifolds and collision algorithms, 4.4 MB written
    // through at start; a hunt uses a few hundred, and past the pool Bullet takes them from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<Broadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Sleeping (static) objects keep their boxes: no per-step work for scenery.
    world_->setForceUpdateAllAabbs(false);
    // Bullet lets swept (fast, small) bodies sink 4 cm into what they hit; a shell is 2 cm thick.
    world_->getDispatchInfo().m_allowedCcdPenetration = 0.002f;
    filter_ = std::make_unique<PairFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    std::fill(std::begin(ignoreMask), std::end(ignoreMask), 0u);
}

World::~World() = default;

void World::EnsureHook() {
    if (hooked_) return;
    hookId_ =
        FrameLoop::AddHook(FramePhase::Physics, [](double dt) { World::Get().Step(static_cast<float>(dt)); });
    hooked_ = true;
}

void World::MaybeDropHook() {
    if (!hooked_ || !colliders_.empty() || !rigids_.empty() || !pendingColliders_.empty() ||
        !pendingRigids_.empty())
        return;
    FrameLoop::RemoveHook(hookId_);
    hooked_ = false;
    overlaps_.clear();
}

void World::Register(Collider* c) {
    if (colliders_.count(c) ||
        std::find(pendingColliders_.begin(), pendingColliders_.end(), c) != pendingColliders_.end())
        return;
    pendingColliders_.push_back(c);
    EnsureHook();
}

void World::Unregister(Collider* c) {
    std::erase(pendingColliders_, c);
    if (colliders_.count(c)) DestroyCollider(c);
    MaybeDropHook();
}

void World::Register(Rigidbody* rb) {
    if (rigids_.count(rb) ||
        std::find(pendingRigids_.begin(), pendingRigids_.end(), rb) != pendingRigids_.end())
        return;
    pendingRigids_.push_back(rb);
    EnsureHook();
}

void World::Unregister(Rigidbody* rb) {
    std::erase(pendingRigids_, rb);
    if (rigids_.count(rb)) DestroyRigid(rb);
    MaybeDropHook();
}

void World::RefreshCollider(Collider* c) {
    FlushPending();
    auto it = colliders_.find(c);
    if (it == colliders_.end()) return;
    // Keep its trigger overlaps: the collider is the same one with a new shape.
    auto saved = overlaps_;
    DestroyCollider(c);
    CreateCollider(c);
    for (auto& [key, pair] : saved)
        if (pair.a.get() && pair.b.get() && pair.a->body() && pair.b->body()) overlaps_.emplace(key, pair);
}

void World::RefreshRigidbody(Rigidbody* rb) {
    FlushPending();
    auto it = rigids_.find(rb);
    if (it != rigids_.end()) RebuildCompound(*it->second);
}

void World::FlushPending() {
    if (pendingRigids_.empty() && pendingColliders_.empty()) return;
    // Bodies first, so that their colliders join them instead of standing alone.
    auto rigids = std::move(pendingRigids_);
    pendingRigids_.clear();
    for (Rigidbody* rb : rigids) CreateRigid(rb);
    auto colliders = std::move(pendingColliders_);
    pendingColliders_.clear();
    for (Collider* c : colliders) CreateCollider(c);
}

void World::PrepareQuery(uint32_t layers) {
    FlushPending();
    if (Physics::autoSyncTransforms) SyncMoved(layers);
}

btTransform World::ShapeFrame(const Collider& c, const Mat4& world, Vec3 scale) {
    const Vec3 p = Vec3(world * Vec4(c.ShapeCenter(), 1.0f));
    const Quat q = RotationOf(world, scale);
    return btTransform(ToBt(q), ToBt(p));
}

void World::CreateCollider(Collider* c) {
    if (!c->gameObject() || colliders_.count(c)) return;
    auto owned = std::make_unique<Body>();
    Body& b = *owned;
    b.collider = c;
    const Mat4 m = c->transform()->localToWorldMatrix();
    b.placed = m;
    b.placedScale = ScaleOf(m);
    b.shape = c->CreateShape(b.placedScale);
    b.digest = c->ShapeDigest();
    b.isStatic = c->isStatic;
    b.isTrigger = c->isTrigger;
    b.kinematic = !c->isStatic;
    c->body_ = &b;
    colliders_.emplace(c, std::move(owned));
    if (!b.shape) {
        Log::Warning("Physics: collider on '" + c->gameObject()->name +
                     "' has no usable shape; it is ignored");
        return;
    }
    const bool joins = !c->isTrigger && !dynamic_cast<CharacterController*>(c);
    Rigidbody* rb = joins ? c->attachedRigidbody() : nullptr;
    if (auto it = rb ? rigids_.find(rb) : rigids_.end(); it != rigids_.end()) {
        b.owner = it->second.get();
        b.owner->children.push_back(&b);
        RebuildCompound(*b.owner);
    } else {
        AddStandalone(b);
    }
}

void World::AddStandalone(Body& b) {
    Collider* c = b.collider;
    b.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = b.object.get();
    o->setCollisionShape(b.shape.get());
    o->setUserPointer(&b);
    int flags = b.isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (dynamic_cast<CharacterController*>(c)) flags |= btCollisionObject::CF_CHARACTER_OBJECT;
    o->setCollisionFlags(flags);
    o->setFriction(c->friction);
    o->setRestitution(c->bounciness);
    o->setWorldTransform(ShapeFrame(*c, b.placed, b.placedScale));
    world_->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (b.isStatic) {
        o->forceActivationState(ISLAND_SLEEPING);
    } else {
        o->forceActivationState(DISABLE_DEACTIVATION);
        b.deferrable = !b.isTrigger && !dynamic_cast<CharacterController*>(c);
        if (b.deferrable) o->setUserIndex2(kPlacedOnly);
        AddMover(b, c->transform());
    }
}

void World::AddMover(Body& b, Transform* t) {
    movers_.push_back(&b);
    if (!b.collider || !b.collider->CountsFieldChanges()) polled_.push_back(&b);
    b.serial = nextSerial_++;
    b.watched = t;
    t->Watch();
    watchers_.emplace(t, &b);
}

void World::RemoveMover(Body& b) {
    if (!b.watched) return;
    if (b.pending) {
        std::erase(unplaced_, &b);
        b.pending = false;
    }
    std::erase(movers_, &b);
    std::erase(polled_, &b);
    auto [from, to] = watchers_.equal_range(b.watched);
    for (auto it = from; it != to; ++it) {
        if (it->second == &b) {
            watchers_.erase(it);
            break;
        }
    }
    b.watched->Unwatch();
    b.watched = nullptr;
}

Rigidbody* World::AttachedRigidbody(const Body& b) const {
    if (b.rigidbody) return b.rigidbody;
    if (!b.collider) return nullptr;
    const uint64_t stamp = Transform::hierarchyVersion() + rigidsVersion_;
    if (b.attachedStamp != stamp) {
        b.attached = b.collider->attachedRigidbody();
        b.attachedStamp = stamp;
    }
    return b.attached;
}

void World::DestroyCollider(Collider* c) {
    auto it = colliders_.find(c);
    if (it == colliders_.end()) return;
    Body& b = *it->second;
    if (b.owner) {
        std::erase(b.owner->children, &b);
        Body* owner = b.owner;
        b.owner = nullptr;
        RebuildCompound(*owner);
    } else if (b.object) {
        world_->removeCollisionObject(b.object.get());
    }
    RemoveMover(b);
    std::erase_if(overlaps_,
                  [c](const auto& kv) { return kv.second.a.get() == c || kv.second.b.get() == c; });
    c->body_ = nullptr;
    colliders_.erase(it);
}

void World::CreateRigid(Rigidbody* rb) {
    if (!rb->gameObject() || rigids_.count(rb)) return;
    auto owned = std::make_unique<Body>();
    Body& b = *owned;
    b.rigidbody = rb;
    rb->SetShapeOwner(&b);
    rigids_.emplace(rb, std::move(owned));
    // Colliders already standing alone below it join the body.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
        if (c->isTrigger || dynamic_cast<CharacterController*>(c) || c->attachedRigidbody() != rb) continue;
        auto cit = colliders_.find(c);
        if (cit == colliders_.end() || !cit->second->shape) continue;
        Body& cb = *cit->second;
        if (cb.object) {
            world_->removeCollisionObject(cb.object.get());
            cb.object.reset();
            RemoveMover(cb);
        }
        cb.owner = &b;
        b.children.push_back(&cb);
    }
    AddMover(b, rb->transform());
    RebuildCompound(b);
}

void World::DestroyRigid(Rigidbody* rb) {
    auto it = rigids_.find(rb);
    if (it == rigids_.end()) return;
    Body& b = *it->second;
    if (b.object) world_->removeRigidBody(static_cast<btRigidBody*>(b.object.get()));
    RemoveMover(b);
    rb->SetShapeOwner(nullptr);
    auto children = b.children;
    for (Body* child : children) {
        child->owner = nullptr;
        child->placed = child->collider->transform()->localToWorldMatrix();
        child->placedScale = ScaleOf(child->placed);
        AddStandalone(*child);
    }
    rigids_.erase(it);
}

static uint64_t RigidDigest(const Rigidbody& rb) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        h = (h ^ u) * 1099511628211ull;
    };
    mix(rb.mass);
    mix(rb.drag);
    mix(rb.angularDrag);
    mix(rb.friction);
    mix(rb.bounciness);
    mix(rb.useGravity ? 1.0f : 0.0f);
    mix(rb.isKinematic ? 1.0f : 0.0f);
    return h;
}

void World::RebuildCompound(Body& b) {
    Rigidbody* rb = b.rigidbody;
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    if (b.object) {
        auto* old = static_cast<btRigidBody*>(b.object.get());
        linear = old->getLinearVelocity();
        angular = old->getAngularVelocity();
        world_->removeRigidBody(old);
        b.object.reset();
    }
    const Mat4 m = rb->transform()->localToWorldMatrix();
    const Vec3 scale = ScaleOf(m);
    const btTransform frame(ToBt(RotationOf(m, scale)), ToBt(Vec3(m[3])));
    const btTransform inverse = frame.inverse();
    b.compound = std::make_unique<btCompoundShape>();
    for (Body* child : b.children) {
        Collider* c = child->collider;
        const Mat4 cm = c->transform()->localToWorldMatrix();
        const Vec3 cs = ScaleOf(cm);
        if (!NearlySame(cs, child->placedScale)) {
            child->shape = c->CreateShape(cs);
            child->placedScale = cs;
        }
        child->placed = cm;
        if (child->shape) b.compound->addChildShape(inverse * ShapeFrame(*c, cm, cs), child->shape.get());
    }
    b.kinematic = rb->isKinematic;
    b.digest = RigidDigest(*rb);
    const float mass = b.kinematic ? 0.0f : std::max(rb->mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f && b.compound->getNumChildShapes() > 0) {
        if (b.compound->getNumChildShapes() == 1)
            b.compound->getChildShape(0)->calculateLocalInertia(mass, inertia);
        else
            b.compound->calculateLocalInertia(mass, inertia);
    }
    // One collider at the body's own origin is used as it is: Bullet sweeps only convex shapes
    // against fast motion, and a compound is not convex.
    btCollisionShape* shape = b.compound.get();
    if (b.compound->getNumChildShapes() == 1) {
        const btTransform& local = b.compound->getChildTransform(0);
        if (local.getOrigin().length2() < 1e-10f && local.getRotation().getAngle() < 1e-5f)
            shape = b.compound->getChildShape(0);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = frame;
    info.m_friction = rb->friction;
    info.m_restitution = rb->bounciness;
    info.m_linearDamping = std::clamp(rb->drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(rb->angularDrag, 0.0f, 1.0f);
    // Round things (shells) would otherwise roll for ever.
    info.m_rollingFriction = 0.02f;
    info.m_spinningFriction = 0.02f;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&b);
    if (b.kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setLinearVelocity(linear);
        body->setAngularVelocity(angular);
    }
    if (!rb->useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Small fast things (shells, bullets) would pass through the ground between two steps.
    if (b.compound->getNumChildShapes() > 0) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = (hi - lo) * 0.5f;
        const float smallest = std::min({ext.x(), ext.y(), ext.z()});
        body->setCcdMotionThreshold(smallest);
        body->setCcdSweptSphereRadius(smallest * 0.8f);
    }
    world_->addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!rb->useGravity) body->setGravity(btVector3(0, 0, 0));
    b.placed = m;
    b.object = std::move(body);
}

void World::PlaceCollider(Body& b) {
    Collider* c = b.collider;
    const Mat4 m = (b.watched ? b.watched : c->transform())->localToWorldMatrix();
    const Vec3 s = ScaleOf(m);
    b.placed = m;
    if (!NearlySame(s, b.placedScale) && b.object) {
        b.placedScale = s;
        b.shape = c->CreateShape(s);
        if (!b.shape) return;
        world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            b.object->getBroadphaseHandle(), dispatcher_.get());
        b.object->setCollisionShape(b.shape.get());
    }
    if (!b.object) return;
    b.object->setWorldTransform(ShapeFrame(*c, m, b.placedScale));
    if (b.object->getBroadphaseHandle()) world_->updateSingleAabb(b.object.get());
}

// Whether a body's shape fields or settings differ from what it was built from.
bool World::Changed(const Body& b) const {
    if (const Collider* c = b.collider)
        return c->ShapeDigest() != b.digest || c->isTrigger != b.isTrigger || c->isStatic != b.isStatic;
    return RigidDigest(*b.rigidbody) != b.digest;
}

// Places a body from its transform when that moved.
void World::Place(Body& b) {
    if (b.collider) {
        // A mover's transform is at hand; the collider itself is read only when it moved.
        const Transform* t = b.watched ? b.watched : b.collider->transform();
        if (t->localToWorldMatrix() != b.placed) PlaceCollider(b);
        return;
    }
    Rigidbody* rb = b.rigidbody;
    const Mat4 m = rb->transform()->localToWorldMatrix();
    if (m == b.placed || !b.object) return;
    // Moved by hand: teleport the body (velocity is kept).
    const Vec3 scale = ScaleOf(m);
    const btTransform frame(ToBt(RotationOf(m, scale)), ToBt(Vec3(m[3])));
    auto* body = static_cast<btRigidBody*>(b.object.get());
    body->setWorldTransform(frame);
    body->setInterpolationWorldTransform(frame);
    if (!b.kinematic) body->activate(true);
    world_->updateSingleAabb(body);
    b.placed = m;
}

void World::Rebuild(const std::vector<Body*>& bodies) {
    for (Body* b : bodies) {
        if (b->collider)
            RefreshCollider(b->collider);
        else
            RebuildCompound(*b);
    }
}

// Movers to rebuild, in join order.
void World::CollectChanged(std::vector<Body*>& out) {
    if (physics_detail::shapeFieldChanges != seenFieldChanges_) {
        seenFieldChanges_ = physics_detail::shapeFieldChanges;
        for (Body* b : movers_)
            if (Changed(*b)) out.push_back(b);
        return;
    }
    for (Body* b : polled_)
        if (Changed(*b)) out.push_back(b);
}

void World::SyncAll() {
    FlushPending();
    SyncMoved(~0u);
}

// The layers that a moving rigid body or a trigger can meet: a step pairs a solid collider with
// nothing else.
uint32_t World::MetLayers() const {
    uint32_t met = 0;
    for (const btDbvtProxy* proxy : static_cast<const Broadphase&>(*broadphase_).wanting())
        if (const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject))
            if (const auto* b = static_cast<const Body*>(o->getUserPointer()))
                met |= ~ignoreMask[LayerOf(*b) & 31];
    return met;
}

// Only the bodies whose transforms moved are placed, and of those only the ones that something can
// see now: a query for `layers`, or (for a step) whatever can meet a moving rigid body or a trigger.
// A solid collider on another layer waits, however often it moves, until one of those asks: a
// herd's hit zones are placed for the shot that looks at them, not for every ground probe and step.
void World::SyncMoved(uint32_t layers) {
    const auto bySerial = [](const Body* x, const Body* y) { return x->serial < y->serial; };
    std::vector<Body*> rebuild;
    CollectChanged(rebuild);
    Transform::TakeMoved(moved_);
    if (!moved_.empty()) {
        movedBodies_.clear();
        for (const Transform* t : moved_) {
            auto [from, to] = watchers_.equal_range(t);
            for (auto it = from; it != to; ++it) {
                Body* b = it->second;
                if (b->pending) continue;
                b->pending = true;
                if (b->deferrable) {
                    b->layerBit = 1u << (LayerOf(*b) & 31);
                    waitingLayers_ |= b->layerBit;
                } else {
                    othersWaiting_ = true;
                }
                movedBodies_.push_back(b);
            }
        }
        // In join order, so that the broadphase sees the same sequence of updates whatever order
        // the transforms moved in.
        std::sort(movedBodies_.begin(), movedBodies_.end(), bySerial);
        const size_t had = unplaced_.size();
        unplaced_.insert(unplaced_.end(), movedBodies_.begin(), movedBodies_.end());
        std::inplace_merge(unplaced_.begin(), unplaced_.begin() + static_cast<std::ptrdiff_t>(had),
                           unplaced_.end(), bySerial);
    }
    if (!unplaced_.empty() && ((waitingLayers_ & layers) || othersWaiting_ || !rebuild.empty())) {
        waitingLayers_ = 0;
        othersWaiting_ = false;
        size_t kept = 0;
        for (Body* b : unplaced_) {
            if (std::binary_search(rebuild.begin(), rebuild.end(), b, bySerial)) {
                b->pending = false;  // built again from where it is now
            } else if (b->deferrable && !(b->layerBit & layers)) {
                unplaced_[kept++] = b;
                waitingLayers_ |= b->layerBit;
            } else {
                b->pending = false;
                Place(*b);
            }
        }
        unplaced_.resize(kept);
    }
    Rebuild(rebuild);
}

void World::WriteBack() {
    for (Body* b : movers_) {
        if (!b->rigidbody || b->kinematic || !b->object || !b->object->isActive()) continue;
        const btTransform& t = b->object->getWorldTransform();
        Transform* tr = b->rigidbody->transform();
        tr->SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        b->placed = tr->localToWorldMatrix();
    }
}

void World::UpdateTriggers() {
    std::map<uint64_t, Pair> current;
    std::vector<uint64_t> order;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const auto* b0 = static_cast<const Body*>(m->getBody0()->getUserPointer());
        const auto* b1 = static_cast<const Body*>(m->getBody1()->getUserPointer());
        if (!b0 || !b1) continue;
        if (!(b0->isTrigger || b1->isTrigger)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > 0.0f) continue;
            Collider* c0 = ColliderOf(m->getBody0(), p.m_index0);
            Collider* c1 = ColliderOf(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const uint64_t key = PairKey(c0, c1);
            if (current.count(key)) continue;
            // The trigger first, so that its object is told first.
            if (!c0->isTrigger) std::swap(c0, c1);
            current.emplace(key, Pair{Ref<Collider>(c0), Ref<Collider>(c1)});
            order.push_back(key);
        }
    }
    std::vector<std::pair<Pair, bool>> events;
    for (uint64_t key : order)
        if (!overlaps_.count(key)) events.emplace_back(current[key], true);
    std::vector<uint64_t> gone;
    for (auto& [key, pair] : overlaps_)
        if (!current.count(key)) events.emplace_back(pair, false);
    overlaps_.clear();
    for (auto& [key, pair] : current) overlaps_.emplace(key, pair);
    for (auto& [pair, enter] : events) {
        Collider* a = pair.a.get();
        Collider* b = pair.b.get();
        if (!a || !b || !a->body() || !b->body()) continue;
        SendTrigger(*a, *b, enter);
        a = pair.a.get();
        b = pair.b.get();
        if (!a || !b || !a->body() || !b->body()) continue;
        SendTrigger(*b, *a, enter);
    }
}

void World::Step(float seconds) {
    FlushPending();
    SyncMoved(MetLayers());
    if (seconds > 0.0f) world_->stepSimulation(seconds, 0);
    WriteBack();
    UpdateTriggers();
}

Collider* World::ColliderOf(const btCollisionObject* object, int childIndex) const {
    const auto* b = static_cast<const Body*>(object->getUserPointer());
    if (!b) return nullptr;
    if (b->collider) return b->collider;
    if (b->children.size() == 1) return b->children[0]->collider;
    if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
        return b->children[childIndex]->collider;
    return nullptr;
}

int World::activeObjectCount() const {
    int count = 0;
    const auto& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->isActive()) ++count;
    return count;
}

}  // namespace engine::physics_detail
