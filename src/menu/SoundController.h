#pragma once
// The game-wide sound player. So far only the switches that the stored settings drive.

#include "platform/object/Component.h"

namespace HX {

class SoundController : public engine::Component {
  public:
    static inline SoundController* Instance = nullptr;

    bool musicOn = true;  // music tracks play
    bool soundOn = true;  // effect channels play

    void Awake() override;
    void OnDestroy() override;

    void SetMusic(bool on) { musicOn = on; }
    void SetSoundEffect(bool on) { soundOn = on; }
};

}  // namespace HX
