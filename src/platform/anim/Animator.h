#pragma once
// Plays an animator state machine (AnimatorController.h) on the object's transform hierarchy:
// parameters steer transitions between states, each state samples its clip onto the bones.
//
// Per frame (Animation phase, after tweens, before LateUpdate), for each layer: the state (and
// the state being faded in) moves on by frame time x speed x state speed; then, unless a
// cross-fade is running, the first transition whose conditions hold is taken (any-state ones
// first) and the triggers it tested are used up; then the pose is written and the events passed
// in this frame call their named operations (see Animated.h).
// A parameter that the controller lacks is reported once per animator and otherwise ignored.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animated.h"
#include "platform/anim/AnimatorController.h"

namespace engine {

class Animator : public Animated {
  public:
    static int StringToHash(std::string_view name);

    float speed = 1.0f;  // playback speed of every layer; 0 holds the pose

    // One controller can serve several rigs: a state's clip "Walk" is looked up first as
    // clipPrefix + "Walk" (e.g. "Deer.Walk"), then as "Walk". Set before the first frame, or
    // call SetClipPrefix to look the clips up again.
    std::string clipPrefix;
    void SetClipPrefix(std::string prefix);

    // Sets the state machine: parameters take their defaults, layers enter their default states.
    void SetController(ControllerPtr controller);
    bool SetController(std::string_view name);  // from AnimatorControllers; false when missing
    const ControllerPtr& controller() const { return controller_; }

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    // Moves the value towards `value` as a critically damped spring with `dampTime` seconds.
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        SetFloat(StringToHash(name), value, dampTime, deltaTime);
    }
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    bool GetBool(int id) const;  // also tells whether a trigger is set
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool HasParameter(int id) const;

    // Jumps to a state at a normalised time (0 = its start, 1 = one pass), cancelling any
    // cross-fade. layer -1: every layer that has a state of that name. False when none has.
    bool Play(int stateId, int layer = -1, float normalizedTime = 0.0f);
    bool Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f) {
        return Play(StringToHash(state), layer, normalizedTime);
    }
    // Fades from the current state to another over `seconds`.
    bool CrossFade(std::string_view state, float seconds, int layer = -1, float normalizedTime = 0.0f);

    struct StateInfo {
        int nameHash = 0;
        std::string name;
        float normalizedTime = 0.0f;  // passes through the clip so far (2.5 = half way in the third)
        float length = 0.0f;          // seconds of one pass
        float speed = 0.0f;           // state speed x its speed parameter
        bool loop = false;
        bool IsName(std::string_view n) const { return nameHash == StringToHash(n); }
    };
    StateInfo GetCurrentStateInfo(int layer = 0) const;
    // The state being faded in; empty when no cross-fade runs.
    std::optional<StateInfo> GetNextStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Writes the pose, or, when it animates the same bones as the last one written, leaves it owed
    // until somebody reads or writes one of them (see PoseSource): the bones show the same pose
    // either way, but nobody pays for the poses of a herd that nobody looks at.
    void Advance(double seconds) override;

  private:
    struct Playing {
        int state = 0;
        double time = 0.0;                    // seconds of play since the state was entered (unwrapped)
        double eventFrom = 0.0;               // events after this play time are still to come
        const AnimationClip* clip = nullptr;  // the state's clip, as ClipOf gave it on entering
    };
    struct LayerState {
        Playing current;
        std::optional<Playing> next;
        double fadeDuration = 0.0;  // seconds of the running cross-fade
        double fadeElapsed = 0.0;
        float weight = 1.0f;
    };

    int Param(int id, const char* use) const;
    const AnimationClip* ClipOf(int layer, int state) const;
    static float LengthOf(const AnimationClip* clip);
    WrapMode WrapOf(int layer, int state, const AnimationClip* clip) const;
    // The clips of the states playing, looked up again after the clips may have changed.
    void Relook();
    void Enter(Playing& p, int layer, int state, float normalizedTime) const;
    void Move(int layer, Playing& p, double seconds, std::vector<AnimationEvent>& events) const;
    float StateSpeed(const AnimatorState& s) const;
    bool Holds(const AnimatorTransition& t, int layer, const Playing& p) const;
    void Take(const AnimatorTransition& t, int layer, LayerState& ls);
    Pose Sample(int layer, const Playing& p) const;
    void WritePose(const std::vector<LayerState>& layers);
    void ApplyOwedPose() override;
    StateInfo Info(int layer, const Playing& p) const;

    ControllerPtr controller_;
    std::vector<float> values_;
    std::vector<float> velocities_;  // of damped floats
    std::vector<LayerState> layers_;
    mutable std::vector<std::vector<ClipPtr>> clips_;  // per layer and state, looked up when first played
    mutable std::vector<std::vector<bool>> looked_;
    mutable std::vector<int> reported_;  // unknown parameter ids already reported
    // The clips (current and faded-in, per layer) of the last pose written, which decide its bones;
    // the layers as they stood when the pose now owed was due, and scratch for the clips of a frame.
    std::vector<const AnimationClip*> written_;
    std::vector<LayerState> owed_;
    std::vector<const AnimationClip*> clipsNow_;
};

}  // namespace engine
