#pragma once
// A model stage far from the map (the shop's rifle, the animal stage) is lit by the map's sun:
// the stage turns about its vertical axis so that the side its camera shows faces the sun. The
// camera stands on the stage's +Z side, looking along -Z.

#include "platform/object/Component.h"

namespace scenes {

class FaceTheSun : public engine::Component {
  public:
    void Start() override;
};

}  // namespace scenes
