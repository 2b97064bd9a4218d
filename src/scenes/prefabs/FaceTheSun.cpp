/*
 * Turns its object once, at start, about the vertical axis so that its +Z side faces the active
 * sun.
 */
#include "scenes/prefabs/FaceTheSun.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/object/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace scenes {

void FaceTheSun::Start() {
    engine::Light* sun = engine::RenderSettings::ActiveSun();
    if (!sun) return;
    const engine::Vec3 toSun = -sun->direction();
    const float flat = std::sqrt(toSun.x * toSun.x + toSun.z * toSun.z);
    if (flat < 1e-3f) return;  // straight overhead: any turn is as good
    // A sun toward +X gives atan2(1, 0) = 90 degrees, which swings +Z onto +X.
    transform()->SetRotation(glm::angleAxis(std::atan2(toSun.x, toSun.z), engine::Vec3(0, 1, 0)));
}

}  // namespace scenes
