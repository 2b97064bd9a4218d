#pragma once
// Under-water fog: the camera's height-fog effect fades in when the camera is at or below the
// fog's surface height and out (then off) above it.

#include "platform/object/Component.h"

namespace engine {
class Camera;
class HeightFogEffect;
}  // namespace engine

class FogControl : public engine::Component {
  public:
    float FadeSpeed = 10.0f;                   // seconds over which Rate grows by one [> 0]
    float Rate = 1.0f;                         // fade factor per frame; only grows, up to FadeSpeed
    engine::Ref<engine::HeightFogEffect> fog;  // the effect on the same camera
    engine::Ref<engine::Camera> cam;           // default: the camera on this object

    void OnEnable() override { init(); }
    void Start() override { init(); }
    void Update() override;

    void init();
};
