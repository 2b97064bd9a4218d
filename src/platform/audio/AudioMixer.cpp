/*
 * Mixes voices from a shared list that moves on by two clocks. At the end of each frame Advance
 * adds real time to every running voice and drops those past their clip's end, while Render,
 * called from the device callback, walks a separate cursor through the samples and sums them into
 * one stereo block for the limiter. Render marks a finished voice but leaves its removal to the
 * other calls. One mutex guards the list, the volumes and the pause flag between the two threads.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/text/Log.h"
#include "platform/tween/FrameHook.h"

namespace engine {

namespace {

// Play and SetTime set both positions together; after that time follows the frame loop and cursor
// follows the rendered blocks, so they may differ slightly.
struct Voice {
    uint32_t id = 0;
    AudioClipPtr clip;
    VoiceParams params;
    bool paused = false;
    double time = 0.0;    // main thread: seconds into the clip
    double played = 0.0;  // main thread: seconds sounded
    // Audio thread: where rendering is, in clip frames, and the gains of the last block (changes
    // are ramped over a block so that they do not click).
    double cursor = 0.0;
    // Real gains are never negative, so -1 means that no block was rendered yet: the first block
    // then starts at its target gain instead of ramping.
    float lastLeft = -1.0f, lastRight = -1.0f;
    // Makes Render skip the voice while it waits in the list for Advance to reach the clip's end.
    bool renderedToEnd = false;
};

struct Mixer {
    // Not recursive: code that holds it must not call an AudioMixer method that locks it too. The
    // hook and the device callback therefore call in without holding it.
    std::mutex mutex;
    std::vector<Voice> voices;
    // Play increments it before use, so the first id is 1 and 0 can mean no voice.
    uint32_t nextId = 0;
    // Indexed by the value of AudioGroup, so another group needs another element here.
    float groups[2] = {1.0f, 1.0f};
    float master = 1.0f;
    bool allPaused = false;
    bool device = false;
    SDL_AudioDeviceID deviceId = 0;
    int deviceRate = 44100;
    SDL_AudioFormat deviceFormat = AUDIO_S16SYS;
    int deviceChannels = 2;
    std::vector<float> scratch;  // audio thread
    float limiterGain = 1.0f;    // the master bus's gain reduction now (1: none)
    // Runs in paused frames too: it is what holds the voices while the frame loop is paused.
    FrameHook hook{FramePhase::EndOfFrame,
                   [](double dt) {
                       // Comes before Advance, so the frame in which the loop pauses no longer
                       // moves the voices on.
                       AudioMixer::PauseAll(FrameLoop::Paused());
                       AudioMixer::Advance(dt);
                   },
                   0, true};

    static Mixer& Get() {
        static auto* m = new Mixer();  // never destroyed: the audio thread may still call in at exit
        return *m;
    }
    Voice* Find(uint32_t id) {
        for (auto& v : voices)
            if (v.id == id) return &v;
        return nullptr;
    }
};

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

void DeviceCallback(void*, Uint8* stream, int len);

// The master bus's limiter. A shot at full scale over music and ambience adds up past full scale;
// the device would square off the peaks (a crackle at every shot). The gain drops at once to what
// keeps the loudest channel at the ceiling, and comes back with a time constant of kRelease, so
// a mix that never reaches the ceiling passes unchanged.
constexpr float kCeiling = 0.97f;  // about -0.3 dBFS
constexpr double kRelease = 0.15;  // seconds

// Scales both channels by one gain, which keeps the stereo balance. The gain lives with the
// caller, so a release carries on from one block into the next.
void Limit(float* out, int frames, int sampleRate, float& gain) {
    // The share of the gap that is left after one frame: at 44100 Hz about 0.99985, so after 6615
    // frames (0.15 s) a gain of 0.5 has come back to about 0.82.
    const float back = static_cast<float>(std::exp(-1.0 / (kRelease * sampleRate)));
    for (int i = 0; i < frames; ++i) {
        const float peak = std::max(std::fabs(out[2 * i]), std::fabs(out[2 * i + 1]));
        const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
        // A peak of 1.94 needs 0.5 and gets it on that very frame. Otherwise gain is at or below
        // need and closes in on it from below, so the release cannot lift a peak over the ceiling.
        gain = need < gain ? need : need + (gain - need) * back;
        out[2 * i] *= gain;
        out[2 * i + 1] *= gain;
    }
}

}  // namespace

uint32_t AudioMixer::Play(AudioClipPtr clip, const VoiceParams& params, double startTime) {
    // With no empty clip in the list, Render can take fmod by the frame count without meeting
    // zero.
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) return 0;
    Mixer& m = Mixer::Get();
    const bool reset = m.hook.Ensure();
    std::lock_guard lock(m.mutex);
    if (reset) m.voices.clear();  // the frame loop was reset: their owners are gone
    Voice v;
    v.id = ++m.nextId;
    v.params = params;
    v.time = std::clamp(startTime, 0.0, clip->length());
    // Seconds to clip frames: 0.5 s into a 22050 Hz clip is frame 11025.
    v.cursor = v.time * clip->sampleRate;
    // Moved last, because the lines above still read the clip's length and rate.
    v.clip = std::move(clip);
    m.voices.push_back(std::move(v));
    return m.nextId;
}

// Takes the voice out between two blocks, never during one, as Render holds the same lock. An
// unknown or ended id changes nothing.
void AudioMixer::Stop(uint32_t voice) {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    std::erase_if(m.voices, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::SetPaused(uint32_t voice, bool paused) {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    if (Voice* v = m.Find(voice)) v->paused = paused;
}

// Replaces the whole set. Render uses it from its next block, ramping to the new gain and pan from
// those of the last block.
void AudioMixer::SetParams(uint32_t voice, const VoiceParams& params) {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    if (Voice* v = m.Find(voice)) {
        // A voice that rendered to its end and is then told to loop starts rendering again.
        if (params.loop && !v->params.loop) v->renderedToEnd = false;
        // Must follow the test above, which compares against the old loop flag.
        v->params = params;
    }
}

// Answers from the list, so a voice rendered to its end stays active until it is removed.
bool AudioMixer::IsActive(uint32_t voice) {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    return voice != 0 && m.Find(voice) != nullptr;
}

bool AudioMixer::IsPaused(uint32_t voice) {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    const Voice* v = m.Find(voice);
    return v && v->paused;
}

double AudioMixer::Time(uint32_t voice) {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    const Voice* v = m.Find(voice);
    return v ? v->time : 0.0;
}

void AudioMixer::SetTime(uint32_t voice, double seconds) {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    if (Voice* v = m.Find(voice)) {
        v->time = std::clamp(seconds, 0.0, v->clip->length());
        v->cursor = v->time * v->clip->sampleRate;
        // Lets a voice that had rendered to its end sound again from the new position.
        v->renderedToEnd = false;
    }
}

void AudioMixer::StopAll() {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    m.voices.clear();
    // The next sound starts at full gain instead of inside the release of a peak that was just
    // stopped.
    m.limiterGain = 1.0f;
}

void AudioMixer::SetGroupVolume(AudioGroup group, float volume) {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    m.groups[static_cast<int>(group)] = Clamp01(volume);
}

float AudioMixer::GroupVolume(AudioGroup group) {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    return m.groups[static_cast<int>(group)];
}

void AudioMixer::SetMasterVolume(float volume) {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    m.master = Clamp01(volume);
}

float AudioMixer::MasterVolume() {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    return m.master;
}

// The end-of-frame hook sets this from the frame loop's state whenever it runs, so a value set
// elsewhere lasts only until then.
void AudioMixer::PauseAll(bool paused) {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    m.allPaused = paused;
}

bool AudioMixer::AllPaused() {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    return m.allPaused;
}

void AudioMixer::Advance(double realSeconds) {
    if (realSeconds <= 0.0) return;
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    if (m.allPaused) return;
    for (auto& v : m.voices) {
        if (v.paused) continue;
        v.played += realSeconds;
        // Half a second at pitch 2 adds 1.0 to time but 0.5 to played.
        v.time += realSeconds * std::max(0.0f, v.params.pitch);
    }
    std::erase_if(m.voices, [](Voice& v) {
        const double len = v.clip->length();
        if (v.time < len) return false;
        if (!v.params.loop) return true;
        // Keeps the overshoot so that loops do not lose time: 2.1 s into a 2.0 s clip becomes 0.1
        // s.
        v.time = std::fmod(v.time, len);
        return false;
    });
}

void AudioMixer::Render(float* out, int frames, int sampleRate) {
    if (frames <= 0) return;
    // Cleared before the other early returns, so a paused mixer or a bad rate gives silence and
    // not old buffer contents.
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    if (sampleRate <= 0) return;
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    if (m.allPaused) return;  // silence; every voice resumes where it was
    for (auto& v : m.voices) {
        if (v.paused || v.renderedToEnd) continue;
        const AudioClip& clip = *v.clip;
        const double total = static_cast<double>(clip.frames());
        // Clip frames per output frame, which covers pitch and rate conversion at once: a 22050 Hz
        // clip at pitch 1 on a 44100 Hz output moves by 0.5.
        const double step = std::max(0.0f, v.params.pitch) * clip.sampleRate / sampleRate;
        const float g = Clamp01(v.params.gain) * m.groups[static_cast<int>(v.params.group)] * m.master;
        const float pan = std::clamp(v.params.pan, -1.0f, 1.0f);
        // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1, and the centre
        // leaves both at full gain.
        const float left = g * std::min(1.0f, 1.0f - pan);
        const float right = g * std::min(1.0f, 1.0f + pan);
        const float fromL = v.lastLeft < 0.0f ? left : v.lastLeft;
        const float fromR = v.lastRight < 0.0f ? right : v.lastRight;
        const bool stereo = clip.channels == 2;
        for (int i = 0; i < frames; ++i) {
            // Tested before each read, since a step or a seek can put the cursor at or past the
            // end. In a loop the fraction survives: 1000.5 in a clip of 1000 frames becomes 0.5.
            if (v.cursor >= total) {
                if (!v.params.loop) {
                    v.renderedToEnd = true;
                    break;
                }
                v.cursor = std::fmod(v.cursor, total);
            }
            const size_t a = static_cast<size_t>(v.cursor);
            size_t b = a + 1;
            // The last frame blends into the first one in a loop, so the seam is smooth; otherwise
            // it blends with itself and nothing past the end is read.
            if (b >= clip.frames()) b = v.params.loop ? 0 : a;
            const float f = static_cast<float>(v.cursor - static_cast<double>(a));
            const float l0 = clip.At(a, 0), l1 = clip.At(b, 0);
            const float sl = l0 + (l1 - l0) * f;
            float sr = sl;
            if (stereo) {
                const float r0 = clip.At(a, 1), r1 = clip.At(b, 1);
                sr = r0 + (r1 - r0) * f;
            }
            // Reaches exactly 1 on the block's last frame, so the next block can start from the
            // stored gains without a jump.
            const float u = static_cast<float>(i + 1) / static_cast<float>(frames);
            out[2 * i] += sl * (fromL + (left - fromL) * u);
            out[2 * i + 1] += sr * (fromR + (right - fromR) * u);
            v.cursor += step;
        }
        v.lastLeft = left;
        v.lastRight = right;
    }
    // Runs on the finished sum, and also when no voice plays, so the gain recovers during silence.
    Limit(out, frames, sampleRate, m.limiterGain);
}

// Returns copies made under the lock, so the caller can read them while the voices move on.
std::vector<VoiceInfo> AudioMixer::Voices() {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    std::vector<VoiceInfo> out;
    for (const auto& v : m.voices)
        out.push_back(VoiceInfo{v.id, v.clip->name, v.time, v.played, v.params, v.paused});
    return out;
}

int AudioMixer::VoiceCount() {
    Mixer& m = Mixer::Get();
    std::lock_guard lock(m.mutex);
    return static_cast<int>(m.voices.size());
}

namespace {

void DeviceCallback(void*, Uint8* stream, int len) {
    Mixer& m = Mixer::Get();
    const int bytesPerSample = SDL_AUDIO_BITSIZE(m.deviceFormat) / 8;
    const int frameBytes = bytesPerSample * m.deviceChannels;
    if (frameBytes <= 0) return;
    const int frames = len / frameBytes;
    // Render writes stereo whatever the device's channel count. Resizing allocates only when a
    // block is larger than those before.
    m.scratch.resize(static_cast<size_t>(frames) * 2);
    AudioMixer::Render(m.scratch.data(), frames, m.deviceRate);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < m.deviceChannels; ++c) {
            float s = 0.0f;
            // One channel gets the average of both sides; with more than two, the extra ones stay
            // silent.
            if (m.deviceChannels == 1)
                s = 0.5f * (m.scratch[2 * i] + m.scratch[2 * i + 1]);
            else if (c < 2)
                s = m.scratch[2 * i + c];
            s = std::clamp(s, -1.0f, 1.0f);
            // For 16-bit stereo, the right sample of frame 10 lies at byte 10 * 4 + 2 = 42.
            Uint8* at =
                stream + static_cast<size_t>(i) * frameBytes + static_cast<size_t>(c) * bytesPerSample;
            if (m.deviceFormat == AUDIO_F32SYS) {
                std::memcpy(at, &s, sizeof(float));
            } else if (m.deviceFormat == AUDIO_S16SYS) {
                const Sint16 v = static_cast<Sint16>(std::lround(s * 32767.0f));
                std::memcpy(at, &v, sizeof(v));
            } else {
                std::memset(at, 0, static_cast<size_t>(bytesPerSample));
            }
        }
    }
}

}  // namespace

bool AudioMixer::OpenDevice() {
    Mixer& m = Mixer::Get();
    if (m.device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no sound device, playing silently (") + SDL_GetError() + ")");
        return false;
    }
    // SDL converts from 16-bit stereo at 44.1 kHz to whatever the device takes, so the callback
    // always fills that; the game mixes everything itself.
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // About 23 ms at 44.1 kHz, which is also the time over which a gain change is ramped.
    want.samples = 1024;
    want.callback = DeviceCallback;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Log::Warning(std::string("audio: the sound device did not open, playing silently (") +
                     SDL_GetError() + ")");
        // Balances the successful SDL_InitSubSystem above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const int channels = have.channels;
    {
        // SDL opens a device paused, so these fields are in place before the callback first reads
        // them; unpausing must stay after this block.
        std::lock_guard lock(m.mutex);
        m.deviceId = id;
        m.deviceRate = have.freq > 0 ? have.freq : 44100;
        m.deviceFormat = have.format;
        m.deviceChannels = std::max(1, static_cast<int>(have.channels));
        m.device = true;
    }
    SDL_PauseAudioDevice(id, 0);
    Log::Debug("audio: device open at " + std::to_string(m.deviceRate) + " Hz, " + std::to_string(channels) +
               " channels");
    return true;
}

void AudioMixer::CloseDevice() {
    Mixer& m = Mixer::Get();
    if (!m.device) return;
    // Called without the mutex: the callback being waited for takes it in Render, so holding it
    // here could deadlock.
    SDL_CloseAudioDevice(m.deviceId);  // waits for a callback that is running
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard lock(m.mutex);
    m.device = false;
    m.deviceId = 0;
}

bool AudioMixer::deviceOpen() {
    return Mixer::Get().device;
}

const char* AudioMixer::backendName() {
    return Mixer::Get().device ? "sdl" : "null";
}

}  // namespace engine
