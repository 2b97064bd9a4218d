#include "platform/math/MathUtil.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine::math {
namespace {

// Below this length a vector has no usable direction.
constexpr float kTinyLength = 1e-5f;

// Any unit vector perpendicular to v (v need not be unit).
Vec3 AnyPerpendicular(const Vec3& v) {
    Vec3 other = std::fabs(v.x) < 0.9f * glm::length(v) ? axis::Right : axis::Up;
    return glm::normalize(glm::cross(v, other));
}

float Wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    // A tiny negative angle lands on 360 after the addition or the narrowing to float.
    float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

// exp(-x) for the smoothing spring, by a rational approximation that is close for the small steps
// of a frame and never negative.
float SpringDecay(float x) {
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

int WrapIndex(long long i, int count) {
    if (count <= 0) return -1;
    const long long r = i % count;
    return static_cast<int>(r < 0 ? r + count : r);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    if (deltaTime <= 0.0f) return current;
    // Critically damped spring.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = SpringDecay(omega * deltaTime);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = goal + (change + temp) * decay;
    // Never overshoot the real target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

float Repeat(float t, float length) {
    float r = t - std::floor(t / length) * length;
    if (r < 0.0f) r = 0.0f;
    if (r >= length) r = 0.0f;
    return r;
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

bool Approximately(float a, float b) {
    return std::fabs(b - a) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
}

// ---- Vectors ----

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    Vec3 delta = target - current;
    float distance = glm::length(delta);
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDistanceDelta;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = SpringDecay(omega * deltaTime);
    Vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float length = glm::length(change);
    if (length > maxChange) change *= maxChange / length;
    const Vec3 goal = current - change;
    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vec3 result = goal + (change + temp) * decay;
    // Passing the target shows as the result lying beyond it along the original approach.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = Vec3(0.0f);
    }
    return result;
}

float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(b - a);
}

Vec3 Normalize(const Vec3& v) {
    float length = glm::length(v);
    return length > kTinyLength ? v / length : Vec3(0.0f);
}

float Angle(const Vec3& from, const Vec3& to) {
    if (glm::length(from) <= kTinyLength || glm::length(to) <= kTinyLength) return 0.0f;
    // atan2 keeps precision for nearly parallel vectors, where acos of the dot does not.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * Rad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axisOfTurn) {
    float angle = Angle(from, to);
    return glm::dot(axisOfTurn, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    float squared = glm::dot(planeNormal, planeNormal);
    if (squared < kTinyLength * kTinyLength) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / squared);
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    float lengthA = glm::length(a);
    float lengthB = glm::length(b);
    if (lengthA <= kTinyLength || lengthB <= kTinyLength) return Lerp(a, b, t);
    Vec3 dirA = a / lengthA;
    Vec3 dirB = b / lengthB;
    float length = lengthA + (lengthB - lengthA) * t;
    float cosine = Clamp(glm::dot(dirA, dirB), -1.0f, 1.0f);
    if (cosine > 0.9995f) return Normalize(dirA + (dirB - dirA) * t) * length;
    Vec3 turnAxis = cosine < -0.9995f ? AnyPerpendicular(dirA) : glm::normalize(glm::cross(dirA, dirB));
    float angle = std::acos(cosine) * t;
    return (glm::angleAxis(angle, turnAxis) * dirA) * length;
}

// ---- Rotations ----

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    Quat end = b;
    float cosine = glm::dot(a, b);
    if (cosine < 0.0f) {  // q and -q are the same rotation; take the shorter arc
        end = -b;
        cosine = -cosine;
    }
    if (cosine > 0.9995f) return glm::normalize(a + (end - a) * t);
    float angle = std::acos(std::min(cosine, 1.0f));
    float sine = std::sin(angle);
    Quat result = a * (std::sin((1.0f - t) * angle) / sine) + end * (std::sin(t * angle) / sine);
    return glm::normalize(result);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    Quat end = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a + (end - a) * t);
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    if (glm::length(from) <= kTinyLength || glm::length(to) <= kTinyLength) return Quat(1, 0, 0, 0);
    Vec3 a = glm::normalize(from);
    Vec3 b = glm::normalize(to);
    float cosine = glm::dot(a, b);
    if (cosine < -0.99999f) return glm::angleAxis(Pi, AnyPerpendicular(a));
    // Half-way quaternion: (1 + cos, a x b) normalised is the rotation by the angle between them.
    Vec3 c = glm::cross(a, b);
    return glm::normalize(Quat(1.0f + cosine, c.x, c.y, c.z));
}

Quat AngleAxis(float degrees, const Vec3& axisOfTurn) {
    if (glm::length(axisOfTurn) <= kTinyLength) return Quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axisOfTurn));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) <= kTinyLength) return Quat(1, 0, 0, 0);
    Vec3 back = -glm::normalize(forward);
    Vec3 right = glm::cross(up, back);
    if (glm::length(right) <= kTinyLength) {
        // Looking along up (or up is zero): turn the default forward the shortest way instead.
        return FromToRotation(axis::Forward, -back);
    }
    right = glm::normalize(right);
    Vec3 trueUp = glm::cross(back, right);
    return glm::normalize(glm::quat_cast(Mat3(right, trueUp, back)));
}

Quat Inverse(const Quat& q) {
    return glm::inverse(q);
}

float Angle(const Quat& a, const Quat& b) {
    // atan2 on the difference rotation: acos of a dot near 1 cannot resolve small angles in float.
    Quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    return 2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::fabs(d.w)) * Rad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Euler(float x, float y, float z) {
    Quat qx = glm::angleAxis(x * Deg2Rad, axis::Right);
    Quat qy = glm::angleAxis(y * Deg2Rad, axis::Up);
    Quat qz = glm::angleAxis(z * Deg2Rad, axis::Back);
    return qy * qx * qz;
}

Quat Euler(const Vec3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vec3 ToEuler(const Quat& rotation) {
    // Read the needed matrix entries in double: near gimbal lock float loses the small terms.
    Quat q = glm::normalize(rotation);
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    // With M = Ry * Rx * Rz:  m12 = -sin(pitch), m02 = sin(yaw)cos(pitch), m22 = cos(yaw)cos(pitch),
    // m10 = cos(pitch)sin(roll), m11 = cos(pitch)cos(roll).
    const double m12 = 2.0 * (y * z - w * x);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double cosPitch = std::hypot(m10, m11);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw, roll;
    if (cosPitch > 1e-5) {
        const double m02 = 2.0 * (x * z + w * y);
        const double m22 = 1.0 - 2.0 * (x * x + y * y);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Gimbal lock: yaw and roll turn about the same axis; report it all as yaw.
        const double m00 = 1.0 - 2.0 * (y * y + z * z);
        const double m01 = 2.0 * (x * y - w * z);
        yaw = m12 < 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
        roll = 0.0;
    }
    constexpr double toDegrees = 180.0 / 3.14159265358979323846;
    return Vec3(Wrap360(pitch * toDegrees), Wrap360(yaw * toDegrees), Wrap360(roll * toDegrees));
}

Vec3 Forward(const Quat& q) {
    return q * axis::Forward;
}
Vec3 Up(const Quat& q) {
    return q * axis::Up;
}
Vec3 Right(const Quat& q) {
    return q * axis::Right;
}

}  // namespace engine::math
