/*
 * Restores the default fog, ambient light and sky, and chooses the light that acts as the sun.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/Light.h"

namespace engine {

void RenderSettings::Reset() {
    fog = true;
    fogColor = Color(0.6f, 0.7f, 0.8f, 1.0f);
    fogDensity = 0.01f;
    ambientSkyColor = Color(0.45f, 0.5f, 0.58f, 1.0f);
    ambientGroundColor = Color(0.25f, 0.23f, 0.2f, 1.0f);
    ambientIntensity = 1.0f;
    skybox.reset();
    sun.reset();
}

Light* RenderSettings::ActiveSun() {
    if (Light* s = sun.get(); s && s->isActiveAndEnabled()) return s;
    // Without an enabled explicit sun, the most intense directional light wins, the earlier one on
    // a tie.
    Light* best = nullptr;
    for (Light* l : Light::allLights())
        if (l->type == Light::Type::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

}  // namespace engine
