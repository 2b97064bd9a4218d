#pragma once
// For a scene that leads straight on to the menu: when it starts, the menu replaces every loaded
// scene.

#include "platform/object/Component.h"

namespace HX {

class TestScene : public engine::Component {
  public:
    void Start() override;
};

}  // namespace HX
