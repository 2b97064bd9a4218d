#pragma once
// Lights. The sun is a directional light (RenderSettings::sun, or else the brightest enabled
// directional light); its colour and intensity can change at run time. Ambient light and fog
// live in RenderSettings. Point lights are kept (and flicker) but do not shade yet.

#include <vector>

#include "platform/object/Component.h"
#include "platform/render/Color.h"

namespace engine {

class Light : public Component {
  public:
    enum class Type { Directional, Point };

    Type type = Type::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;  // [>= 0]
    float range = 10.0f;     // metres, point lights

    void OnEnable() override;
    void OnDisable() override;

    // Direction the light travels (the object's forward, -Z).
    Vec3 direction() const;

    static std::vector<Light*> allLights();
};

}  // namespace engine
