#pragma once
// A sound player on an object. Play() plays `clip` (restarting it), PlayOneShot() plays any clip
// once on top of whatever plays (shots overlap). Fields are read every frame, so writing
// volume, pitch, mute or loop changes sounds that already play.
//
// isPlaying() is true while the clip or any one-shot sounds (not while paused). With
// playOnAwake the clip plays each time the object is activated. Disabling the source or
// deactivating its object stops everything it plays.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/object/Component.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioClipPtr clip;        // what Play() plays
    float volume = 1.0f;      // 0 .. 1
    float pitch = 1.0f;       // playback rate (1 = as recorded); also scales the duration
    bool loop = false;        // Play() repeats until stopped
    bool mute = false;        // silent, but time runs on
    bool playOnAwake = true;  // play `clip` when the object is activated
    AudioGroup group = AudioGroup::Effects;
    float panStereo = 0.0f;      // -1 left .. 1 right
    float spatialBlend = 0.0f;   // 0 = flat, 1 = placed in the world (distance and side)
    float minDistance = 1.0f;    // metres: full volume within
    float maxDistance = 500.0f;  // metres: silent beyond

    void Play();
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();  // the clip and one-shots hold where they are
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    double time() const;  // seconds into the clip; 0 when it does not play
    void SetTime(double seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Pushes the fields to the mixer; the frame loop calls it for sounding sources.
    void Sync();
    // The gain and pan the fields and the listener give now.
    VoiceParams CurrentParams(float volumeScale = 1.0f, bool loops = false) const;

  private:
    // Voices belong to this source only: a copy of a template source starts silent.
    struct Voices {
        uint32_t main = 0;
        struct Shot {
            uint32_t id;
            float scale;
        };
        std::vector<Shot> shots;
        Voices() = default;
        Voices(const Voices&) {}
        Voices& operator=(const Voices&) { return *this; }
    };
    void MarkSounding();
    Voices voices_;
    bool paused_ = false;
};

}  // namespace engine
