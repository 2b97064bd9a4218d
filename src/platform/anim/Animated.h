#pragma once
// The base of the components that the frame loop's Animation phase advances (Animator and
// ClipPlayer): they take part while enabled and active, and sample their clips onto the
// transforms below their own object.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"

namespace engine {

class Transform;

enum class AnimatorUpdateMode {
    Normal,        // game time: stands still while the game is paused
    UnscaledTime,  // real time: interface animation that plays on in the pause menu
};

class Animated : public Component, public PoseSource {
  public:
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool fireEvents = true;  // animation events call named operations (see SendAnimationEvent)

    Animated() = default;
    // A copy finds its bones below its own object, not the original's, and owes them nothing.
    Animated(const Animated& other)
        : Component(other), PoseSource(other), updateMode(other.updateMode), fireEvents(other.fireEvents) {}

    void OnEnable() override;
    void OnDisable() override;

    // Moves playback on by `seconds` (before the speed is applied), writes the pose and fires
    // the events passed. The frame loop calls it; Advance(0) applies a Play at once.
    virtual void Advance(double seconds) = 0;

    // Forgets the bones found so far (after the hierarchy below changed).
    void Rebind() {
        WriteOwedPose();
        bones_.clear();
        byIndex_.clear();
        placedCount_ = 0;
        bound_ = false;
    }

    // Writes the owed pose now, if one is owed.
    void WriteOwedPose() final;

  protected:
    void ApplyPoseToBones(const Pose& pose);
    // Instead of writing a pose onto the same bones as the last one written, marks them as owed
    // (see PoseSource): the pose is written when somebody reads or writes one of them. False when
    // that cannot stand for writing it (a bone of the last pose was missing, and is looked for on
    // every write). Nothing to do when the bones are owed already.
    bool OweLastPose();
    // Samples the owed pose and writes it with ApplyPoseToBones (only a component that owes one).
    virtual void ApplyOwedPose() {}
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
    size_t placedCount_ = 0;  // bones of the last pose written: the first entries of byIndex_
    bool bound_ = false;      // a pose was written since the bones were last forgotten
    bool owing_ = false;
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
