#pragma once
// The ears of the scene, usually on the player's camera. Sources placed in the world
// (spatialBlend > 0) are heard by their distance and side from the latest enabled listener.

#include "platform/object/Component.h"

namespace engine {

class AudioListener : public Component {
  public:
    static AudioListener* Instance();  // the latest enabled listener, or null

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
