#pragma once
// Scalar, vector and rotation helpers that gameplay code uses every frame.
//
// Convention (pinned by tests/platform/math/MathUtilTest.cpp):
// - Right-handed world: +X right, +Y up, forward is -Z, back is +Z.
// - Angles are in degrees. A positive angle turns counter-clockwise when looking down the axis
//   towards the origin (right-hand rule): yaw +90 turns forward (-Z) to -X, pitch +90 turns
//   forward to +Y (looking up), roll +90 turns +X (right) to +Y.
// - Euler angles (x, y, z) are pitch about X, yaw about Y, roll about Z, and mean
//   q = Ry(y) * Rx(x) * Rz(z): roll is applied first, then pitch, then yaw.
// - ToEuler returns each angle in [0, 360). Pitch comes back in [0, 90] or [270, 360); at gimbal
//   lock (pitch of +-90) the roll is reported as 0 and the whole turn about Y goes to yaw.
// - A rotation's forward is q * (0, 0, -1); LookRotation builds the rotation whose forward points
//   along a direction.

#include "platform/math/MathTypes.h"

namespace engine::math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

// ---- Scalars ----

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
// t is clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Steps current towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
// Critically damped approach to target that takes roughly smoothTime seconds. velocity is the
// caller's state between calls; deltaTime is seconds of this step (nothing moves when it is <= 0).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
// Shortest signed difference from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp along the shorter way round; t is clamped to [0, 1].
float LerpAngle(float a, float b, float t);
// Wraps t into [0, length). length must be > 0.
float Repeat(float t, float length);
// i mod count, always in [0, count); -1 when count is 0 or less. Indices past either end wrap.
int WrapIndex(long long i, int count);
// Bounces t between 0 and length.
float PingPong(float t, float length);
// Equal within a relative 1e-6, or within 8 float epsilons near zero.
bool Approximately(float a, float b);

// ---- Vectors ----

Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);
float Distance(const Vec3& a, const Vec3& b);
// Unit vector, or zero for a (nearly) zero vector instead of NaN.
Vec3 Normalize(const Vec3& v);
// Unsigned angle between two directions in degrees, [0, 180]; 0 when either is zero.
float Angle(const Vec3& from, const Vec3& to);
// Angle from `from` to `to` in (-180, 180], positive when the turn is counter-clockwise about axis.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
// v with its component along planeNormal removed; v itself for a zero normal.
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
// Turns direction and interpolates length; t is clamped to [0, 1].
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);

// ---- Rotations ----

// Shortest-path interpolation; t is clamped to [0, 1]. Results are unit quaternions.
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
Quat Lerp(const Quat& a, const Quat& b, float t);  // normalised, shortest path
// The rotation that turns direction `from` onto `to`; identity when either is zero.
Quat FromToRotation(const Vec3& from, const Vec3& to);
// degrees about axis (need not be unit); identity for a zero axis.
Quat AngleAxis(float degrees, const Vec3& axis);
// The rotation whose forward (-Z) points along forward and whose up is as close to up as it can be.
// Identity for a zero forward; when up is parallel to forward a stable up is chosen.
Quat LookRotation(const Vec3& forward, const Vec3& up = axis::Up);
Quat Inverse(const Quat& q);
// Angle in degrees of the smallest rotation from a to b, [0, 180].
float Angle(const Quat& a, const Quat& b);
// Turns from towards to by at most maxDegrees, never past it.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Euler angles in degrees to a rotation: Ry(y) * Rx(x) * Rz(z).
Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
// The rotation back to Euler angles, each in [0, 360).
Vec3 ToEuler(const Quat& q);
// Axes of a rotation in world space.
Vec3 Forward(const Quat& q);
Vec3 Up(const Quat& q);
Vec3 Right(const Quat& q);

}  // namespace engine::math
