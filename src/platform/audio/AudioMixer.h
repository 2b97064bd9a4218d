#pragma once
// The engine's mixer: every sound that plays is a voice here. The main thread starts, changes and
// stops voices; the frame loop moves them on in real time (EndOfFrame phase) so that what is
// playing, and for how long, is known with or without a sound device. With a device open (the SDL
// backend) the audio thread renders the same voices; without one (the null backend, headless runs
// and tests) nothing is heard, the sound bank makes no sound (its clips are silent ones of the
// sounds' lengths) and everything else behaves the same.
//
// Levels: a voice's gain x its group's volume x the master volume. Groups: Music (music and
// ambience loops) and Effects (everything else). A limiter on the master bus keeps the sum below
// full scale.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

enum class AudioGroup { Music, Effects };

struct VoiceParams {
    float gain = 1.0f;   // 0 .. 1 (mute is gain 0: the voice still runs)
    float pitch = 1.0f;  // playback rate; 0 stands still, negative is taken as 0
    float pan = 0.0f;    // -1 left .. 1 right
    bool loop = false;
    AudioGroup group = AudioGroup::Effects;
};

// What one voice is doing, for tools and tests.
struct VoiceInfo {
    uint32_t id = 0;
    std::string clip;
    double time = 0.0;    // seconds into the clip
    double played = 0.0;  // seconds of real time it has sounded (pauses excluded)
    VoiceParams params;
    bool paused = false;
};

class AudioMixer {
  public:
    // Starts a voice; returns its id (0 for a null or empty clip).
    static uint32_t Play(AudioClipPtr clip, const VoiceParams& params, double startTime = 0.0);
    static void Stop(uint32_t voice);
    static void SetPaused(uint32_t voice, bool paused);
    static void SetParams(uint32_t voice, const VoiceParams& params);
    static bool IsActive(uint32_t voice);  // started and not ended (a paused voice is active)
    static bool IsPaused(uint32_t voice);
    static double Time(uint32_t voice);  // seconds into its clip; 0 when not active
    static void SetTime(uint32_t voice, double seconds);
    static void StopAll();
    // Holds every voice where it is, and silences the device, without touching each voice's own
    // pause. The frame loop's paused frames (an ad on screen, the app in the background) use it.
    static void PauseAll(bool paused);
    static bool AllPaused();

    static void SetGroupVolume(AudioGroup group, float volume);  // 0 .. 1
    static float GroupVolume(AudioGroup group);
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    // Moves every voice on by `realSeconds`; ended ones go. The frame loop calls it.
    static void Advance(double realSeconds);
    // Mixes `frames` stereo frames at `sampleRate` into `out` (interleaved, overwritten). The
    // audio thread calls it; tests call it to hear what would be heard. The master bus's limiter
    // runs here, so no sample leaves above 0.97 of full scale.
    static void Render(float* out, int frames, int sampleRate);
    static std::vector<VoiceInfo> Voices();
    static int VoiceCount();

    // The SDL backend: opens the sound device (SDL's own audio API). False, with the reason logged, when
    // there is none; the null backend then stays in use. Headless runs never open it.
    static bool OpenDevice();
    static void CloseDevice();
    static bool deviceOpen();
    static const char* backendName();  // "sdl" or "null"
};

}  // namespace engine
