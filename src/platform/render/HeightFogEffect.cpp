/*
 * Scales the fog's alpha by how far the camera sits below the surface.
 */
#include "platform/render/HeightFogEffect.h"

#include <algorithm>

namespace engine {

float HeightFogEffect::StrengthAt(float cameraHeight) const {
    const float depthBelow = height - cameraHeight;
    // At the surface 0.6 of alpha applies, 1 m below all of it, 1.5 m above none.
    return std::clamp(fogColor.a, 0.0f, 1.0f) * std::clamp(0.6f + depthBelow * 0.4f, 0.0f, 1.0f);
}

}  // namespace engine
