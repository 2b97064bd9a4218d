/*
 * Lets game code steer a simulated rigid body whose Bullet object belongs to the physics world.
 * Enabling and disabling register the component with the world; reads and pushes then go through
 * bulletBody(), which lets the world prepare itself first and yields null while there is no body.
 * Without a body, velocities read as zero, placement comes from the transform, and forces are
 * dropped.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/object/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;
using physics_detail::World;

namespace {

// Forces are applied over the next fixed step; impulses at once.
void Push(btRigidBody* b, Vec3 f, ForceMode mode, float mass, const btVector3* at) {
    if (!b || b->isStaticOrKinematicObject()) return;
    const btVector3 v = ToBt(f);
    // `at` is an offset from the centre of mass in world axes, not a world point; null pushes
    // through the centre without turning. The modes that ignore mass multiply by it because Bullet
    // divides by it: an acceleration of 3 on 2 kg is passed as a force of 6.
    switch (mode) {
        case ForceMode::Force:
            at ? b->applyForce(v, *at) : b->applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            at ? b->applyForce(v * mass, *at) : b->applyCentralForce(v * mass);
            break;
        case ForceMode::Impulse:
            at ? b->applyImpulse(v, *at) : b->applyCentralImpulse(v);
            break;
        case ForceMode::VelocityChange:
            at ? b->applyImpulse(v * mass, *at) : b->applyCentralImpulse(v * mass);
            break;
    }
    // Bullet does not wake a sleeping body when a force is applied, so without this the push would
    // wait until something else woke it.
    b->activate(true);
}

void Twist(btRigidBody* b, Vec3 t, ForceMode mode) {
    if (!b || b->isStaticOrKinematicObject()) return;
    btVector3 v = ToBt(t);
    // The "mass ignored" modes scale by the inertia so that the given value is the angular change.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        const btMatrix3x3& inv = b->getInvInertiaTensorWorld();
        // A zero determinant cannot be inverted; the value is then applied unscaled.
        if (inv.determinant() != 0) v = inv.inverse() * v;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyTorque(v);
    else
        b->applyTorqueImpulse(v);
    b->activate(true);
}

}  // namespace

Rigidbody::Rigidbody() {
    World::Get().RigidsChanged();
}

// owner_ is left null, so the copy does not share the original's Bullet body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      friction(other.friction),
      bounciness(other.bounciness) {
    World::Get().RigidsChanged();
}

Rigidbody::~Rigidbody() {
    // A set owner means the world still knows this component, so it is taken out before the memory
    // goes.
    if (owner_) World::Get().Unregister(this);
    World::Get().RigidsChanged();
}

void Rigidbody::OnEnable() {
    World::Get().RigidsChanged();
    World::Get().Register(this);
}
void Rigidbody::OnDisable() {
    World::Get().RigidsChanged();
    World::Get().Unregister(this);
}

btRigidBody* Rigidbody::bulletBody() const {
    // Comes before owner_ is read, so that a change made by the world here is seen below.
    World::Get().PrepareQuery();
    return owner_ && owner_->object ? static_cast<btRigidBody*>(owner_->object.get()) : nullptr;
}

Vec3 Rigidbody::velocity() const {
    btRigidBody* b = bulletBody();
    return b ? FromBt(b->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (btRigidBody* b = bulletBody()) {
        b->setLinearVelocity(ToBt(v));
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = bulletBody();
    return b ? FromBt(b->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (btRigidBody* b = bulletBody()) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}

Vec3 Rigidbody::position() const {
    btRigidBody* b = bulletBody();
    return b ? FromBt(b->getWorldTransform().getOrigin()) : transform()->position();
}

Quat Rigidbody::rotation() const {
    btRigidBody* b = bulletBody();
    return b ? FromBt(b->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    Push(bulletBody(), force, mode, mass, nullptr);
}

void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    Twist(bulletBody(), torque, mode);
}

void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    btRigidBody* b = bulletBody();
    if (!b) return;
    // Push wants the offset from the centre of mass: a point at x = 5 on a body centred at x = 3
    // gives 2.
    const btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    Push(b, force, mode, mass, &rel);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = bulletBody();
    return !b || b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = bulletBody(); b && !isKinematic) {
        // Both velocities are cleared, else the body would resume its old motion on waking.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = bulletBody(); b && !isKinematic) {
        b->forceActivationState(ACTIVE_TAG);
        b->activate(true);
    }
}

void Rigidbody::RefreshSettings() {
    World::Get().RefreshRigidbody(this);
}

}  // namespace engine
