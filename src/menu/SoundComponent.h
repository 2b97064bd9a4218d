#pragma once
// Mutes a scene's own sound source while sound effects are off. It reads the setting each time it
// becomes active and does not follow later changes until it is activated again.

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class AudioSource;
}

namespace HX {

class SoundComponent : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> source;  // the source it mutes; the one on this object when not set

    void OnEnable() override;
};

}  // namespace HX
