/*
 * Builds the tweens that move, turn or scale a transform. Each public function chooses a value
 * type, a getter and setter pair and an end value, and OnTransform turns them into a tween bound
 * to that transform. Nothing changes during the call itself: the getter reads the start value once
 * the delay is over, and the setter writes each later step.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/math/MathUtil.h"
#include "platform/object/Transform.h"

namespace engine::tween {

namespace {

// Getter and setter through a Ref, so that a dead transform is never touched (the tween also
// stops itself through its target before that).
template <class T, class Get, class Set>
Tween OnTransform(Transform* transform, T end, double duration, Get get, Set set) {
    Ref<Transform> ref(transform);
    Tween t = To<T>([ref, get]() { return ref ? get(*ref) : T{}; },
                    [ref, set](const T& v) {
                        // Seek checks the target once per step, before OnStart, so a callback that
                        // destroys the transform is caught only here.
                        if (Transform* tr = ref.get()) set(*tr, v);
                    },
                    end, duration);
    // Lets Kill and IsTweening find the tween by transform or game object. A null transform leaves
    // it without a target, so it runs out its time and still fires its callbacks.
    t.SetTarget(transform);
    return t;
}

// Blends the three angles as plain numbers with no wrapping: from 350 to 10 degrees, halfway is
// 180, the long way round.
Tween RotateEuler(Transform* transform, Vec3 end, double duration, bool local) {
    return OnTransform<Vec3>(
        transform, end, duration,
        [local](const Transform& t) { return local ? t.localEulerAngles() : t.eulerAngles(); },
        [local](Transform& t, const Vec3& v) {
            if (local)
                t.SetLocalEulerAngles(v);
            else
                t.SetEulerAngles(v);
        });
}

}  // namespace

Tween Move(Transform* transform, Vec3 position, double duration) {
    return OnTransform<Vec3>(
        transform, position, duration, [](const Transform& t) { return t.position(); },
        [](Transform& t, const Vec3& v) { t.SetPosition(v); });
}

Tween MoveLocal(Transform* transform, Vec3 position, double duration) {
    return OnTransform<Vec3>(
        transform, position, duration, [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vec3& v) { t.SetLocalPosition(v); });
}

Tween Rotate(Transform* transform, Vec3 eulerDegrees, double duration, RotateMode mode) {
    if (mode == RotateMode::Euler) return RotateEuler(transform, eulerDegrees, duration, false);
    // As a quaternion the end keeps no whole turns, so 360 degrees ends where 0 does.
    return OnTransform<Quat>(
        transform, math::Euler(eulerDegrees), duration, [](const Transform& t) { return t.rotation(); },
        [](Transform& t, const Quat& q) { t.SetRotation(q); });
}

Tween RotateLocal(Transform* transform, Vec3 eulerDegrees, double duration, RotateMode mode) {
    if (mode == RotateMode::Euler) return RotateEuler(transform, eulerDegrees, duration, true);
    // math::Euler yields a Quat, which selects the quaternion overload below rather than calling
    // this one again.
    return RotateLocal(transform, math::Euler(eulerDegrees), duration);
}

Tween RotateLocal(Transform* transform, Quat rotation, double duration) {
    return OnTransform<Quat>(
        transform, rotation, duration, [](const Transform& t) { return t.localRotation(); },
        [](Transform& t, const Quat& q) { t.SetLocalRotation(q); });
}

Tween Scale(Transform* transform, Vec3 scale, double duration) {
    return OnTransform<Vec3>(
        transform, scale, duration, [](const Transform& t) { return t.localScale(); },
        [](Transform& t, const Vec3& v) { t.SetLocalScale(v); });
}

Tween Scale(Transform* transform, float uniform, double duration) {
    return Scale(transform, Vec3(uniform), duration);
}

}  // namespace engine::tween
