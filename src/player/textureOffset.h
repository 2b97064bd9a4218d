#pragma once
// Scrolls the colour texture of a surface (running water, drifting mist).

#include "platform/object/Component.h"

namespace engine {
class RenderComponent;
}

class textureOffset : public engine::Component {
  public:
    float scrollSpeedX = 0.5f;  // texture widths per second
    float scrollSpeedY = 0.5f;
    engine::Ref<engine::RenderComponent> rend;  // the renderer on this object

    void Start() override;
    void Update() override;
};
