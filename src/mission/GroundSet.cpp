/*
 * Probes the ground along the model's own down direction and keeps the clamped normal between
 * probes. Each frame then turns the model toward that tilt, combined with the parent's rotation.
 */
#include "mission/GroundSet.h"

#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

namespace HX {

void GroundSet::Update() {
    engine::Transform* self = transform();
    RayCastUpdateTimer += static_cast<float>(engine::Time::deltaTime());
    // Only an accepted hit resets the timer, so after a miss or a hit on the model itself the
    // probe repeats every frame.
    if (RayCastUpdateTimer >= RayCastUpdateSeconds) {
        engine::RaycastHit hit;
        const engine::Vec3 origin = self->position() + engine::axis::Up * 0.25f;
        if (engine::Physics::Raycast(origin, -self->up(), hit, 2.0f, AlignmentLayerMask) &&
            hit.transform() != self) {
            RayCastUpdateTimer = 0.0f;
            SurfaceNormal =
                engine::Vec3(std::clamp(hit.normal.x, -MaxNormalAngle, MaxNormalAngle), hit.normal.y,
                             std::clamp(hit.normal.z, -MaxNormalAngle, MaxNormalAngle));
        }
    }
    const engine::Quat parent = self->parent() ? self->parent()->rotation() : engine::Quat(1, 0, 0, 0);
    const engine::Quat target = engine::math::FromToRotation(engine::axis::Up, SurfaceNormal) * parent;
    const engine::Quat current = self->rotation();
    // A quaternion and its negative are the same rotation; the absolute value picks the shorter
    // angle.
    const float dot = std::fabs(glm::dot(current, target));
    const float angle =
        dot > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(dot, 1.0f)) * engine::math::Rad2Deg;
    if (angle == 0.0f) {
        self->SetRotation(target);
        return;
    }
    // With 120 degrees per second and a 0.02 s frame the step is 2.4 degrees, so a 12 degree gap
    // closes by 0.2.
    const float maxStep = static_cast<float>(engine::Time::deltaTime()) * StationaryTurningSpeedCombat;
    self->SetRotation(engine::math::SlerpUnclamped(current, target, std::min(1.0f, maxStep / angle)));
}

}  // namespace HX
