#pragma once
// The base of the components that the frame loop's Animation phase advances (Animator and
// ClipPlayer): they take part while enabled and active, and sample their clips onto the
// transforms below their own object.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/object/Component.h"

namespace engine {

class Transform;

enum class AnimatorUpdateMode {
    Normal,        // game time: stands still while the game is paused
    UnscaledTime,  // real time: interface animation that plays on in the pause menu
};

class Animated : public Component {
  public:
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool fireEvents = true;  // animation events call named operations (see SendAnimationEvent)

    Animated() = default;
    // A copy finds its bones below its own object, not the original's.
    Animated(const Animated& other)
        : Component(other), updateMode(other.updateMode), fireEvents(other.fireEvents) {}

    void OnEnable() override;
    void OnDisable() override;

    // Moves playback on by `seconds` (before the speed is applied), writes the pose and fires
    // the events passed. The frame loop calls it; Advance(0) applies a Play at once.
    virtual void Advance(double seconds) = 0;

    // Forgets the bones found so far (after the hierarchy below changed).
    void Rebind() {
        bones_.clear();
        byIndex_.clear();
    }

  protected:
    void ApplyPoseToBones(const Pose& pose);
    // Calls the events in order; stops when this component stops taking part.
    void DispatchEvents(const std::vector<AnimationEvent>& events);

  private:
    // Bones by path, found below the object once.
    std::unordered_map<BonePath, Ref<Transform>, BonePath::Hash> bones_;
    // The bone at each place of the last pose: a pose lists its bones in the same order frame after
    // frame, so a place is checked by its path (a pointer) and nothing else is looked up.
    struct Placed {
        BonePath path;
        Ref<Transform> target;
    };
    std::vector<Placed> byIndex_;
};

// Calls `function` on every component of `object` that answers it; if none does, on the first
// active descendant (depth first) that has a component that answers. False when nobody answered.
bool SendAnimationEvent(GameObject& object, const std::string& function, const MessageArg& arg);

// The events of `clip` passed when its play time (seconds since the start, unwrapped) moves from
// `from` (excluded) to `to` (included), in order, for the given looping. Nothing when going back.
void CollectClipEvents(const AnimationClip& clip, WrapMode mode, double from, double to,
                       std::vector<AnimationEvent>& out);
// The same for any list of events sorted by time, on a timeline of `length` seconds per pass.
void CollectEvents(const std::vector<AnimationEvent>& events, double length, WrapMode mode, double from,
                   double to, std::vector<AnimationEvent>& out);
// The time within the clip for a play time under the wrap mode.
double WrapClipTime(double length, WrapMode mode, double playTime);

}  // namespace engine
