#pragma once
// The base of every physics shape. A collider follows its object's transform: static ones
// (isStatic, scenery and terrain) are placed once and kept asleep, so they cost nothing per frame;
// the others are re-placed from their transforms before every query and physics step. A collider
// on an object (or a child of an object) with a Rigidbody becomes part of that body.
//
// Triggers (isTrigger) do not block anything; each physics step they report other colliders that
// begin or stop overlapping them. Both objects get the named operations "OnTriggerEnter" and
// "OnTriggerExit" with the OTHER collider's object as the argument (MessageArg::AsRef<GameObject>),
// and components that derive from TriggerListener get the typed calls as well, once per crossing.
// Pairs of two static colliders never report. A collider that is disabled or destroyed while
// overlapping is dropped without an exit call.

#include <memory>

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
namespace physics_detail {
struct Body;
}

// Axis-aligned box in world space.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool Contains(Vec3 p) const;
};

class Collider : public Component {
  public:
    bool isTrigger = false;  // overlaps are reported, nothing is blocked
    bool isStatic = false;   // never moves after it is enabled (call Physics::SyncTransforms if it does)

    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;

    // The rigid body this collider is part of (on its object or a parent), or null.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape.
    Bounds bounds() const;
    // The point of this collider nearest to `point` (the point itself when it is inside).
    Vec3 ClosestPoint(Vec3 point) const;

    // Rebuilds the shape after a field (size, radius, centre...) was changed while enabled.
    void RefreshShape();

    // Internal: the Bullet shape in the collider's own (unscaled) frame, and the local offset of
    // that frame from the transform's origin. Scale is applied by the world.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vec3 lossyScale) const = 0;
    virtual Vec3 ShapeCenter() const { return Vec3(0.0f); }
    physics_detail::Body* body() const { return body_; }

  protected:
    friend struct physics_detail::Body;
    physics_detail::Body* body_ = nullptr;  // owned by the world while enabled
};

class GameObject;

// Optional typed trigger hooks for components on either object of a trigger pair.
class TriggerListener {
  public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
};

}  // namespace engine
