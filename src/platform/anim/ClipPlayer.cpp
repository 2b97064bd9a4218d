/*
 * Plays one clip at a time from a list of named clips and writes the resulting pose to the bones.
 * Play marks one entry as playing and rewinds it; each Advance then moves its time, gathers the
 * events passed, samples and optionally blends the pose, and applies it. The last applied pose is
 * kept, so that CrossFade can blend away from it.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/text/Log.h"

namespace engine {

// The first name added becomes the default when none is set. A known name has its clip swapped in
// place and rewound, keeping the entry's other settings; a null clip is ignored.
void ClipPlayer::AddClip(ClipPtr clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->name;
    if (defaultClip.empty()) defaultClip = name;
    if (ClipState* s = State(name)) {
        s->clip = std::move(clip);
        s->time = 0.0;
        return;
    }
    ClipState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    clips_.push_back(std::move(s));
}

bool ClipPlayer::AddClip(std::string_view registeredName) {
    ClipPtr c = AnimationClips::Find(registeredName);
    if (!c) {
        Log::Warning("clip player on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                     "': no clip named '" + std::string(registeredName) + "'");
        return false;
    }
    AddClip(std::move(c));
    return true;
}

void ClipPlayer::RemoveClip(std::string_view name) {
    std::erase_if(clips_, [&](const ClipState& s) { return s.name == name; });
}

ClipState* ClipPlayer::State(std::string_view name) {
    for (auto& s : clips_)
        if (s.name == name) return &s;
    return nullptr;
}

const ClipState* ClipPlayer::State(std::string_view name) const {
    for (const auto& s : clips_)
        if (s.name == name) return &s;
    return nullptr;
}

// Falls back to the first clip when the default name is not in the list, and is null only when the
// list is empty.
ClipState* ClipPlayer::clip() {
    if (ClipState* s = State(defaultClip)) return s;
    return clips_.empty() ? nullptr : &clips_.front();
}

bool ClipPlayer::Play(std::string_view name) {
    ClipState* target = name.empty() ? clip() : State(name);
    if (!target) {
        Log::Warning("clip player on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                     "': no clip named '" + std::string(name) + "'");
        return false;
    }
    // Advance stops at the first playing entry, so at most one may be marked.
    for (auto& s : clips_) s.playing = false;
    target->playing = true;
    target->time = 0.0;
    target->eventsFrom = std::nextafter(0.0, -1.0);  // events at the very start fire too
    fadeDuration_ = 0.0;
    return true;
}

// Play clears any running fade, so the new one is set up after it. lastPose_ may itself be a
// blend, so interrupting a fade continues from the pose on screen. Before any pose exists this is
// a plain cut.
bool ClipPlayer::CrossFade(std::string_view name, float seconds) {
    if (!Play(name)) return false;
    if (seconds > 0.0f && !lastPose_.empty()) {
        fadeFrom_ = lastPose_;
        fadeDuration_ = seconds;
        fadeElapsed_ = 0.0;
    }
    return true;
}

void ClipPlayer::Stop() {
    for (auto& s : clips_) s.playing = false;
}

void ClipPlayer::Stop(std::string_view name) {
    if (ClipState* s = State(name)) s->playing = false;
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(clips_.begin(), clips_.end(), [](const ClipState& s) { return s.playing; });
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    const ClipState* s = State(name);
    return s && s->playing;
}

void ClipPlayer::Start() {
    if (playAutomatically && clip()) Play();
}

void ClipPlayer::OnEnable() {
    Animated::OnEnable();
    // The first time, Start plays it (so that clips added after the player still count).
    if (started() && playAutomatically && clip()) Play();
}

void ClipPlayer::OnDisable() {
    Stop();
    Animated::OnDisable();
}

void ClipPlayer::Advance(double seconds) {
    std::vector<AnimationEvent> events;
    for (auto& s : clips_) {
        if (!s.playing || !s.clip) continue;
        s.time += seconds * s.speed;
        const WrapMode mode = s.wrap();
        const double len = s.length();
        double sampleAt = s.time;
        // Past either end, Once holds the nearest end: a 2-second clip at time 2.1 samples at 2,
        // and at -0.1 samples at 0.
        if ((mode == WrapMode::Once) && (s.time >= len || s.time < 0.0)) {
            sampleAt = s.time >= len ? len : 0.0;
            s.playing = false;  // the last pose stays
        }
        // eventsFrom marks how far events were collected, so each step covers only the new
        // stretch.
        if (s.time > s.eventsFrom) {
            CollectClipEvents(*s.clip, mode, s.eventsFrom,
                              std::min(s.time, mode == WrapMode::Once ? len : s.time), events);
            s.eventsFrom = s.time;
        }
        Pose pose = s.clip->SamplePose(static_cast<float>(WrapClipTime(len, mode, sampleAt)));
        if (fadeDuration_ > 0.0) {
            // The absolute value lets a fade progress while a clip runs backwards. With 0.1 of 0.4
            // seconds elapsed, the new pose has weight 0.25.
            fadeElapsed_ += std::abs(seconds * s.speed);
            pose =
                BlendPoses(fadeFrom_, pose, static_cast<float>(std::min(1.0, fadeElapsed_ / fadeDuration_)));
            if (fadeElapsed_ >= fadeDuration_) fadeDuration_ = 0.0;
        }
        ApplyPoseToBones(pose);
        lastPose_ = std::move(pose);
        break;  // one clip at a time
    }
    // Sent after the loop, since a handler that adds or removes clips would invalidate the
    // iteration over clips_.
    DispatchEvents(events);
}

}  // namespace engine
