#pragma once
// Internal: capsule shapes shared by the capsule collider and the character mover.

#include <memory>

#include "platform/math/MathTypes.h"

class btCollisionShape;

namespace engine::physics_detail {

// A capsule along `axis` (0 X, 1 Y, 2 Z), `height` end to end.
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis);
// The nearest point of such a capsule (centred at the origin) to p.
Vec3 ClosestOnCapsule(Vec3 p, float radius, float height, int axis);

}  // namespace engine::physics_detail
