#pragma once
// A camera image effect on the camera's object: while enabled, the camera's view is tinted with
// `fogColor` (alpha = strength), denser the deeper the camera is below `height`. The under-water
// fog switches it on below the water surface and off above it.

#include "platform/object/Component.h"
#include "platform/render/Color.h"

namespace engine {

class HeightFogEffect : public Component {
  public:
    Color fogColor{0.08f, 0.25f, 0.3f, 0.0f};
    float height = 0.0f;  // world height of the surface, metres

    // Strength of the tint for a camera at `cameraHeight`: alpha, growing to full a metre below.
    float StrengthAt(float cameraHeight) const;
};

}  // namespace engine
