#pragma once
// Scene-wide look: fog, ambient light, the sky material and the sun. Changeable at run time; the
// map scenes set them when they build.

#include "platform/object/Object.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"

namespace engine {

class Light;

struct RenderSettings {
    static inline bool fog = true;
    static inline Color fogColor{0.6f, 0.7f, 0.8f, 1.0f};
    static inline float fogDensity = 0.01f;  // exponential-squared fog, per metre [>= 0]
    static inline Color ambientSkyColor{0.45f, 0.5f, 0.58f, 1.0f};     // light from above
    static inline Color ambientGroundColor{0.25f, 0.23f, 0.2f, 1.0f};  // light from below
    static inline float ambientIntensity = 1.0f;                       // [>= 0]
    static inline MaterialPtr skybox;  // a "Sky" material; null: the camera's background
    static inline Ref<Light> sun;      // null: the brightest directional light

    // Back to the defaults above (tests, scene unloads).
    static void Reset();
    // The sun in use this frame, or null.
    static Light* ActiveSun();
};

}  // namespace engine
