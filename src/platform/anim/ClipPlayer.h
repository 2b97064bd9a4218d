#pragma once
// Plays named clips directly, without a state machine: a weapon's fire, bolt and reload
// motions, a grenade throw. One clip plays at a time (Play stops the others; CrossFade blends
// from the pose the last one left). A clip that does not loop stops at its end and leaves its
// last pose; isPlaying() then reads false.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animated.h"

namespace engine {

// One clip of a player, with its own pace.
struct ClipState {
    std::string name;
    ClipPtr clip;
    float speed = 1.0f;                // times the clip's own pace
    std::optional<WrapMode> wrapMode;  // overrides the clip's when set
    double time = 0.0;                 // seconds played (unwrapped), at speed
    bool playing = false;
    double eventsFrom = 0.0;  // events after this play time are still to come

    float length() const { return clip ? clip->Length() : 0.0f; }  // seconds, at speed 1
    float normalizedTime() const { return length() > 0.0f ? static_cast<float>(time / length()) : 0.0f; }
    WrapMode wrap() const { return wrapMode ? *wrapMode : (clip ? clip->wrapMode : WrapMode::Once); }
};

class ClipPlayer : public Animated {
  public:
    std::string defaultClip;        // what Play() without a name plays
    bool playAutomatically = true;  // play the default clip at the start and on each re-enable

    // Adds a clip under `name` (default: the clip's own name); a clip of that name is replaced.
    void AddClip(ClipPtr clip, std::string name = {});
    bool AddClip(std::string_view registeredName);  // from AnimationClips
    void RemoveClip(std::string_view name);
    int clipCount() const { return static_cast<int>(clips_.size()); }

    // Plays from the start (the default clip for an empty name). False when there is no such clip.
    bool Play(std::string_view name = {});
    bool CrossFade(std::string_view name, float seconds = 0.3f);
    void Stop();  // every clip; the pose stays where it is
    void Stop(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // The clip's state (speed, length, time); null when there is none of that name.
    ClipState* State(std::string_view name);
    const ClipState* State(std::string_view name) const;
    ClipState* operator[](std::string_view name) { return State(name); }
    // The default clip's state, or the first clip's.
    ClipState* clip();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Advance(double seconds) override;

  private:
    std::vector<ClipState> clips_;
    Pose fadeFrom_;
    double fadeDuration_ = 0.0;
    double fadeElapsed_ = 0.0;
    Pose lastPose_;
};

}  // namespace engine
