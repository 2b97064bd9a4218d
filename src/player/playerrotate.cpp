/*
 * Sums horizontal drag into a yaw angle, clamps it around a stored facing and eases the body
 * toward the result each frame. Update works in a fixed order: drag, kick recovery, new kick,
 * clamp, then free or forced look. SetTargetRotation only stores a rotation and a deadline; Update
 * applies them and overwrites the stored facing, so free look resumes from there.
 */
#include "player/playerrotate.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "player/UITouch.h"

namespace {

// min first, then max, as the look maths expects even when min > max.
float ClampTo(float v, float min, float max) {
    if (v < min) return min;
    if (v > max) return max;
    return v;
}

}  // namespace

// One wrap only: 400 becomes 40, while 800 becomes 440 and is then cut to max.
float playerrotate::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return ClampTo(angle, min, max);
}

void playerrotate::Start() {
    minimumX = -boundValue;
    maximumX = boundValue;
    UpdateOrignalRotation();
}

// Both values change together: with the old rotationX kept, the yaw already turned would be added
// a second time.
void playerrotate::UpdateOrignalRotation() {
    originalRotation = transform()->localRotation();
    rotationX = 0.0f;
}

void playerrotate::SetTargetRotation(engine::Transform* temp) {
    if (!temp) return;
    climb = true;
    timeDelay = engine::Time::time() + 1.0;
    const engine::Vec3 to = temp->position() - transform()->position();
    const engine::Vec3 direction = glm::length(to) < 0.00001f ? engine::Vec3(0.0f) : glm::normalize(to);
    customRotation = engine::math::LookRotation(direction, engine::axis::Up);
}

void playerrotate::Update() {
    const float dt = static_cast<float>(engine::Time::deltaTime());
    sensitivityX = engine::Input::GetButton("Aim") ? aimSens : normalSens;
    const float drag = UITouch::touchValue.x / 10.0f * sensitivityX;
    if (UITouch::isTouch) rotationX += drag;

    const float r = resetSpeed * dt;
    // This frame's recovery, limited to what is left of the kick so that the total stops at zero
    // instead of overshooting.
    float b = totalOffsetX > 0.0f ? ClampTo(r, 0.0f, totalOffsetX) : ClampTo(-r, totalOffsetX, 0.0f);
    if (resetDelay > 0.0f) {
        resetDelay = std::max(0.0f, resetDelay - dt);
        b = 0.0f;
    }
    if (engine::Random::Value() < 0.5f) offsetX = -offsetX;
    const bool kickRoom = (totalOffsetX >= 0.0f && totalOffsetX < maxKickback) ||
                          (totalOffsetX > -maxKickback && totalOffsetX <= 0.0f);
    if (kickRoom)
        totalOffsetX += offsetX;
    else
        resetDelay *= 0.5f;
    rotationX = offsetX + ClampAngle(rotationX, minimumX, maximumX) - b;
    if (UITouch::isTouch && drag < 0.0f) totalOffsetX += drag;
    totalOffsetX = std::max(totalOffsetX - b, 0.0f);

    if (climbing || climb) {
        rotationX = 0.0f;
        tRotation = originalRotation = customRotation;
        if (engine::Time::time() >= timeDelay) climb = false;
    } else {
        // Positive yaw turns right, which is negative about +Y.
        tRotation = originalRotation * engine::math::AngleAxis(-rotationX, engine::axis::Up);
    }
    // With no kick, smoothFactor 2 and a 0.02 s frame, f is 1 * 0.02 * 25 / 2 = 0.25: a quarter of
    // the remaining turn. A kick total of 1 or more doubles that.
    const float f = ClampTo(totalOffsetX * smoothFactor, 1.0f, smoothFactor) * dt * 25.0f / smoothFactor;
    transform()->SetLocalRotation(engine::math::Slerp(transform()->localRotation(), tRotation, f));
}
