#pragma once
// The base of every physics shape. A collider follows its object's transform: static ones
// (isStatic, scenery and terrain) are placed once and kept asleep, so they cost nothing per frame;
// the others are re-placed before every query and physics step when their transforms moved, and
// rebuilt when a shape field changed. A collider on an object (or a child of an object) with a
// Rigidbody becomes part of that body.
//
// Triggers (isTrigger) do not block anything; each physics step they report other colliders that
// begin or stop overlapping them. Both objects get the named operations "OnTriggerEnter" and
// "OnTriggerExit" with the OTHER collider's object as the argument (MessageArg::AsRef<GameObject>),
// and components that derive from TriggerListener get the typed calls as well, once per crossing.
// Pairs of two static colliders never report. A collider that is disabled or destroyed while
// overlapping is dropped without an exit call.

#include <cstdint>
#include <memory>

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
namespace physics_detail {
struct Body;
class World;
// Counts changes of shape fields anywhere, so that the world looks for changed shapes only after
// one happened instead of before every query.
inline uint64_t shapeFieldChanges = 0;
}  // namespace physics_detail

// A collider field that its shape is built from. It reads and is assigned like the plain value;
// an assignment that changes the value is counted. Members of a vector are read through value().
template <class T>
class ShapeField {
  public:
    ShapeField(T v = T{}) : value_(v) {}  // NOLINT: converts like the plain field
    ShapeField(const ShapeField&) = default;
    ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
    ShapeField& operator=(T v) {
        if (!(v == value_)) {
            value_ = v;
            ++physics_detail::shapeFieldChanges;
        }
        return *this;
    }
    operator const T&() const { return value_; }  // NOLINT: reads like the plain field
    const T& value() const { return value_; }

  private:
    T value_;
};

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
    ShapeField<bool> isTrigger = false;  // overlaps are reported, nothing is blocked
    ShapeField<bool> isStatic = false;   // never moves or changes once placed (else call RefreshShape)
    float friction = 0.6f;               // [>= 0]; combined with the other surface's by product
    float bounciness = 0.5f;             // restitution [0 .. 1]; combined by product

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

    // Rebuilds the shape of a static collider whose fields (size, radius, centre, trigger...) were
    // changed after it was placed. Non-static colliders notice such changes by themselves.
    void RefreshShape();

    // Internal. The shape is made when the collider is first needed (the next query or step), so
    // fields set right after AddComponent apply. CreateShape builds it with the transform's scale
    // applied, in a frame at ShapeCenter (object axes, unscaled) from the transform's origin.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vec3 lossyScale) const = 0;
    virtual Vec3 ShapeCenter() const { return Vec3(0.0f); }
    // A digest of the shape fields; a change rebuilds the shape.
    virtual uint64_t ShapeDigest() const = 0;
    // Whether every shape field is a ShapeField (so changes are counted); the others are looked at
    // before every query while the collider moves.
    virtual bool CountsFieldChanges() const { return true; }
    // Nearest point of the shape to `p`, both in the shape frame (scaled units).
    virtual Vec3 ClosestPointInShape(Vec3 p, Vec3 lossyScale) const;
    physics_detail::Body* body() const { return body_; }

  protected:
    friend class physics_detail::World;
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
