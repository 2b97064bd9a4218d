#pragma once
// Animator state machines as data: parameters, layers of states (each playing a clip at a speed)
// and the transitions between them. Loaded from content/animators/<name>.xml:
//
//   <animator name="Deer">
//     <parameters>
//       <float name="Speed"/>  <int name="State"/>  <bool name="grounded" default="true"/>
//       <trigger name="Death"/>
//     </parameters>
//     <layer name="Base" default="Idle">
//       <state name="Idle" clip="Deer.Idle"/>
//       <state name="Walk" clip="Deer.Walk" speed="1.2" speedParameter="Speed"/>
//       <state name="Death" clip="Deer.Death" loop="false">
//         <event at="0.9" function="OnDeath"/>          (at: normalised time; optional arg="text")
//       </state>
//       <transition from="Idle" to="Walk" duration="0.25">
//         <when param="State" op="equals" value="1"/>
//       </transition>
//       <transition from="any" to="Death" duration="0.1"><when param="Death"/></transition>
//       <transition from="Attack" to="Idle" exitTime="0.9" duration="0.2"/>
//     </layer>
//   </animator>
//
// Conditions: op "if" (bool true or trigger set; the default for bool and trigger parameters),
// "ifnot", "greater", "less", "equals", "notequal" against `value`. All conditions of a
// transition must hold; with exitTime the state must also have played that far (normalised
// time: 1 = one pass through the clip; for a looping state, that point in any pass).
// duration: seconds of cross-fade (0 = cut). offset: normalised time at which the next state
// starts. Transitions from "any" are checked first, in file order, then those of the state.
// An any-state transition does not go to the state it is in unless self="true".
// Clips are named in AnimationClips (see AnimationClip.h); each Animator looks them up when it
// first plays the state (with its clip prefix, see Animator.h). A state without a clip lasts a
// second and poses nothing.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace engine {

// The identifier of a parameter or state name (stable across runs and builds: FNV-1a).
int AnimatorHash(std::string_view name);

enum class AnimatorParamType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParamType type = AnimatorParamType::Float;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

enum class ConditionOp { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into AnimatorController::parameters
    ConditionOp op = ConditionOp::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int from = -1;  // state index in the layer; -1 = any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // normalised
    float duration = 0.0f;          // seconds of cross-fade
    float offset = 0.0f;            // normalised start time in the next state
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    std::string clipName;
    float speed = 1.0f;        // times the clip's own pace
    int speedParameter = -1;   // a float parameter that multiplies the speed, or -1
    std::optional<bool> loop;  // overrides the clip's wrap mode when set
    // Events of the state itself, at normalised times (0 .. 1 of a pass), so that rigs whose
    // clips differ in length share them; they fire as the clip's own events do.
    std::vector<AnimationEvent> events;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;  // layers above the first blend over it by this weight
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones first, then in file order

    int FindState(int hash) const;
    int FindState(std::string_view name) const;
};

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(int hash) const;

    // Parses a controller from XML text. On bad data returns null and sets `error` to a message
    // naming the source, the element and the problem.
    static std::shared_ptr<AnimatorController> Parse(std::string_view xml, std::string_view sourceName,
                                                     std::string* error);
    static std::shared_ptr<AnimatorController> Load(const std::string& path, std::string* error);
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

// Controllers by name, loaded from content/animators/<name>.xml on first use and kept.
class AnimatorControllers {
  public:
    // Null (with the reason logged once) when missing or bad.
    static ControllerPtr Find(std::string_view name);
    // Registers a controller built in code (tests, procedural rigs).
    static void Register(std::shared_ptr<const AnimatorController> controller);
    static void SetDirectory(std::string directory);  // default: <content>/animators
    static void Clear();
    // Loads every controller file of the directory now (start-up checks them all, so a broken one
    // is reported before a scene needs it). False with one line per bad file in `error`.
    static bool LoadAll(std::string& error);
};

}  // namespace engine
