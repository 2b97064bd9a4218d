#pragma once
// A moving body simulated by the physics step. The colliders on its object and on its children
// make up its shape (compound when there are several). After each step the body writes its
// placement back to the transform; moving the transform by hand teleports the body.

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

class btRigidBody;

namespace engine {

enum class ForceMode {
    Force,           // newtons, applied over the fixed step (mass matters)
    Acceleration,    // m/s², applied over the fixed step (mass ignored)
    Impulse,         // N·s, at once (mass matters)
    VelocityChange,  // m/s, at once (mass ignored)
};

namespace physics_detail {
struct Body;
}

class Rigidbody final : public Component {
  public:
    float mass = 1.0f;          // kilograms [> 0]
    float drag = 0.0f;          // linear damping, fraction of velocity lost per second [0 .. 1]
    float angularDrag = 0.05f;  // angular damping per second [0 .. 1]
    bool useGravity = true;
    bool isKinematic = false;  // moved only by its transform; pushes others, is not pushed
    float friction = 0.6f;     // [>= 0]
    float bounciness = 0.2f;   // restitution [0 .. 1]

    Rigidbody();
    Rigidbody(const Rigidbody& other);  // a copy is a new body
    ~Rigidbody() override;
    void OnEnable() override;
    void OnDisable() override;

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vec3 w);
    Vec3 position() const;  // of the body (its transform's origin)
    Quat rotation() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);          // world axes
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);  // body's own axes
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);        // world axes, N·m
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes and turns the body.
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // Rebuilds the body after mass, drag, gravity or kinematic settings were changed while enabled.
    void RefreshSettings();

    // Internal.
    btRigidBody* bulletBody() const;
    physics_detail::Body* shapeOwner() const { return owner_; }
    void SetShapeOwner(physics_detail::Body* b) { owner_ = b; }

  private:
    physics_detail::Body* owner_ = nullptr;  // the compound of this body's colliders; owned by the world
};

}  // namespace engine
