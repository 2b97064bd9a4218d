#pragma once
// A light whose intensity flickers with smooth noise; each light reads its own noise row, so
// neighbouring lights flicker out of step.

#include "platform/object/Component.h"

namespace engine {
class Light;
}

class Lightflicker : public engine::Component {
  public:
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    engine::Ref<engine::Light> mylight;  // the light on this object
    float randomintensity = 0.0f;        // the noise row, drawn from [0, 6] on the first frame

    void Start() override;
    void Update() override;
};
