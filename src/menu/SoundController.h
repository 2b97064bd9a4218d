#pragma once
// The game-wide sound player. So far only the switches that the stored settings drive.

#include <memory>

#include "platform/object/Component.h"

namespace engine {
class AudioClip;
}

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

    // Called by the mission; minimal until the mixer exists: they keep the state a test can read.
    int musicTrack = -1;       // the track PlayMusic made the only one playing
    bool finalAction = false;  // the final-action loop plays
    void PlayMusic(int scene) { musicTrack = scene; }
    void PlaySound2(const std::shared_ptr<const engine::AudioClip>& clip) { (void)clip; }
    void Scope(int index) { (void)index; }
    void OnFinalAction(bool value) { finalAction = value; }
};

}  // namespace HX
