/*
 * Turns a component's fields and its place relative to the listener into voice parameters, and
 * drives mixer voices by id. Play and PlayOneShot start voices and enter the source in a shared
 * list; an end-of-frame hook then calls Sync on each listed source and drops those neither playing
 * nor paused. The mixer ends voices by itself, so a stored id can be out of date until the next
 * Sync.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/text/Log.h"
#include "platform/tween/FrameHook.h"

namespace engine {

namespace {

// Sources with voices: their fields are pushed to the mixer once a frame, just before the
// mixer moves the voices on.
struct SoundingSources {
    std::vector<Ref<AudioSource>> sources;
    FrameHook hook{FramePhase::EndOfFrame, [](double) { SyncAll(); }, -1};

    static SoundingSources& Get() {
        static auto* s = new SoundingSources();
        return *s;
    }
    static void SyncAll() {
        SoundingSources& s = Get();
        // A copy, so that a change to the list during a Sync cannot invalidate this loop.
        const std::vector<Ref<AudioSource>> current = s.sources;
        for (const auto& ref : current)
            if (AudioSource* src = ref.get()) src->Sync();
        std::erase_if(s.sources,
                      [](const Ref<AudioSource>& r) { return !r || (!r->isPlaying() && !r->isPaused()); });
    }
};

}  // namespace

VoiceParams AudioSource::CurrentParams(float volumeScale, bool loops) const {
    VoiceParams p;
    // A scale above 1 is kept here and capped only in Render, so it can still make up for
    // distance: scale 2 at attenuation 0.25 gives 0.5.
    p.gain = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale);
    p.pitch = std::max(0.0f, pitch);
    p.pan = std::clamp(panStereo, -1.0f, 1.0f);
    p.loop = loops;
    p.group = group;
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const AudioListener* listener = AudioListener::Instance();
    const Transform* here = transform();
    if (blend > 0.0f && listener && here && listener->transform()) {
        const Vec3 offset = here->position() - listener->transform()->position();
        const float d = glm::length(offset);
        float attenuation = 1.0f;
        if (d >= maxDistance)
            attenuation = 0.0f;
        else if (d > minDistance && d > 0.0f)
            attenuation = minDistance / d;  // inverse distance
        // With minDistance 1, a source 4 m away has attenuation 0.25; at blend 0.5 the gain is
        // multiplied by 0.625.
        p.gain *= 1.0f + (attenuation - 1.0f) * blend;
        // On top of the listener there is no direction to divide out, so the pan stays as set.
        if (d > 1e-4f) {
            // Near 1 for a source straight to the right, -1 to the left and 0 ahead or behind; at
            // blend 1 it replaces panStereo entirely.
            const float side = glm::dot(offset / d, listener->transform()->right());
            p.pan += (side - p.pan) * blend;
        }
    }
    return p;
}

void AudioSource::MarkSounding() {
    SoundingSources& s = SoundingSources::Get();
    s.hook.Ensure();
    for (const auto& r : s.sources)
        if (r.get() == this) return;
    s.sources.emplace_back(this);
}

// Forgets ended voices first, then gives the rest fresh parameters. Each shot keeps its own scale
// and never loops.
void AudioSource::Sync() {
    if (voices_.main && !AudioMixer::IsActive(voices_.main)) voices_.main = 0;
    if (voices_.main) AudioMixer::SetParams(voices_.main, CurrentParams(1.0f, loop));
    std::erase_if(voices_.shots, [](const Voices::Shot& s) { return !AudioMixer::IsActive(s.id); });
    for (const auto& shot : voices_.shots) AudioMixer::SetParams(shot.id, CurrentParams(shot.scale, false));
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Debug("audio: Play on the disabled source of '" + name() + "' ignored");
        return;
    }
    if (voices_.main) AudioMixer::Stop(voices_.main);
    voices_.main = 0;
    // Playing again ends the pause for the whole source, so shots held by it resume as well.
    if (paused_) {
        paused_ = false;
        for (const auto& shot : voices_.shots) AudioMixer::SetPaused(shot.id, false);
    }
    // By now the old voice is stopped, so Play without a clip leaves only the shots sounding.
    if (!clip) return;
    voices_.main = AudioMixer::Play(clip, CurrentParams(1.0f, loop));
    if (voices_.main) MarkSounding();
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    const uint32_t id = AudioMixer::Play(std::move(oneShot), CurrentParams(volumeScale, false));
    if (!id) return;
    // A shot started on a paused source waits with the others until the pause ends.
    if (paused_) AudioMixer::SetPaused(id, true);
    voices_.shots.push_back({id, volumeScale});
    MarkSounding();
}

void AudioSource::Stop() {
    if (voices_.main) AudioMixer::Stop(voices_.main);
    for (const auto& shot : voices_.shots) AudioMixer::Stop(shot.id);
    voices_.main = 0;
    voices_.shots.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    // With nothing to hold, the source does not become paused, which would keep it in the shared
    // list.
    if (!voices_.main && voices_.shots.empty()) return;
    paused_ = true;
    if (voices_.main) AudioMixer::SetPaused(voices_.main, true);
    for (const auto& shot : voices_.shots) AudioMixer::SetPaused(shot.id, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (voices_.main) AudioMixer::SetPaused(voices_.main, false);
    for (const auto& shot : voices_.shots) AudioMixer::SetPaused(shot.id, false);
}

// Asks the mixer about each voice, because the stored ids may belong to sounds that ended since
// the last Sync.
bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (voices_.main && AudioMixer::IsActive(voices_.main)) return true;
    return std::any_of(voices_.shots.begin(), voices_.shots.end(),
                       [](const Voices::Shot& s) { return AudioMixer::IsActive(s.id); });
}

double AudioSource::time() const {
    return voices_.main ? AudioMixer::Time(voices_.main) : 0.0;
}

void AudioSource::SetTime(double seconds) {
    if (voices_.main) AudioMixer::SetTime(voices_.main, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Harmless after OnDisable, as the first Stop has already cleared the ids.
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
