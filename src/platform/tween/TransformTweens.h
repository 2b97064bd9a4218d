#pragma once
// Tweens of a transform's placement. Each one targets the transform: it stops silently when the
// transform's object dies, and tween::Kill(transform or its object) stops it.

#include "platform/math/MathTypes.h"
#include "platform/tween/Tween.h"

namespace engine {

class Transform;

// How a rotation tween turns: Shortest slerps to the end rotation (at most half a turn);
// Euler moves each Euler angle from where it reads at the start to the given value, so
// (0, 0, 0) to (0, 0, 360) spins once.
enum class RotateMode { Shortest, Euler };

namespace tween {

Tween Move(Transform* transform, Vec3 position, double duration);       // world position
Tween MoveLocal(Transform* transform, Vec3 position, double duration);  // local position
Tween Rotate(Transform* transform, Vec3 eulerDegrees, double duration,
             RotateMode mode = RotateMode::Shortest);
Tween RotateLocal(Transform* transform, Vec3 eulerDegrees, double duration,
                  RotateMode mode = RotateMode::Shortest);
Tween RotateLocal(Transform* transform, Quat rotation, double duration);
Tween Scale(Transform* transform, Vec3 scale, double duration);  // local scale
Tween Scale(Transform* transform, float uniform, double duration);

}  // namespace tween
}  // namespace engine
