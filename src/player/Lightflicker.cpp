/*
 * Sets a light's intensity each frame from noise sampled at the light's own row and the current
 * game time.
 */
#include "player/Lightflicker.h"

#include <algorithm>

#include "platform/math/Perlin.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/render/Light.h"
#include "platform/time/Time.h"

void Lightflicker::Start() {
    if (!mylight.get()) mylight = gameObject()->GetComponent<engine::Light>();
    randomintensity = engine::Random::Range(0.0f, 6.0f);
}

void Lightflicker::Update() {
    auto* light = mylight.get();
    if (!light) return;
    // Clamped so the intensity stays between the two limits; with the defaults, noise of 0.5 gives
    // 1.5.
    const float n = std::clamp(
        engine::Perlin::Noise(randomintensity, static_cast<float>(engine::Time::time())), 0.0f, 1.0f);
    light->intensity = minFlickerIntensity + (maxFlickerIntensity - minFlickerIntensity) * n;
}
