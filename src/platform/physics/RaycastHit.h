#pragma once
// What a ray cast found.

#include "platform/math/MathTypes.h"
#include "platform/object/Object.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0.0f};          // world position where the ray met the surface
    Vec3 normal{0.0f};         // unit surface normal there, facing the ray's origin side
    float distance = 0.0f;     // metres from the ray's origin along its (normalised) direction
    Ref<Collider> collider;    // the collider that was hit
    Ref<Rigidbody> rigidbody;  // the rigid body the collider belongs to, or null

    // The hit collider's object and transform (null when nothing was hit or it is gone).
    GameObject* gameObject() const;
    Transform* transform() const;
};

// Whether ray casts report trigger colliders: the call's choice, or Physics::queriesHitTriggers.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

}  // namespace engine
