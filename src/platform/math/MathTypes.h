#pragma once
// Vector and matrix types of the engine: GLM's, under short names.
//
// World convention, used by every module: right-handed, +X right, +Y up, forward is -Z (back is +Z).
// Angles given to the engine are in degrees; positive angles turn counter-clockwise when looking
// down the axis towards the origin (right-hand rule). Euler angles: see platform/math/MathUtil.h.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

namespace axis {
inline constexpr Vec3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Forward{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 Back{0.0f, 0.0f, 1.0f};
}  // namespace axis

}  // namespace engine
