#pragma once
// Gives the audio sources on its object the sound bank's clip `name` while the object is active,
// and takes it back when the object goes inactive, so that a long clip that is not playing (the
// music of places not being visited) takes no memory. Add it before the sources: a source that
// plays on activation then finds its clip.

#include <string>

#include "platform/object/Component.h"

namespace engine {

class BankClip : public Component {
  public:
    std::string name;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
