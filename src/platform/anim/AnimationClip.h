#pragma once
// Transform clips: key tracks of local position, rotation and scale per bone, addressed by a path
// of child names below the animated object ("" is the object itself, "Body/Neck/Head" a
// descendant, resolved with Transform::Find). Plus animation events at clip times.
//
// Building one in code (what the procedural skeletons do):
//
//   auto clip = std::make_shared<engine::AnimationClip>("Walk");
//   clip->wrapMode = engine::WrapMode::Loop;
//   clip->RotationKeyEuler("Body/LegFL", 0.0f, {25, 0, 0});
//   clip->RotationKeyEuler("Body/LegFL", 0.5f, {-25, 0, 0});
//   clip->RotationKeyEuler("Body/LegFL", 1.0f, {25, 0, 0});
//   clip->PositionKey("Body", 0.25f, {0, 1.02f, 0});
//   clip->AddEvent(0.5f, "Footstep");
//   engine::AnimationClips::Register(clip);   // animator graphs in content refer to it by name
//
// Rules:
// - Times are seconds from the clip start; keys of a channel are kept sorted by time (adding a
//   key at an existing time replaces it).
// - length: the clip's duration. Zero (the default) means "the time of the last key or event".
// - A channel with no keys leaves that property alone, so a clip may animate only rotations and
//   another clip on the same skeleton only positions.
// - Between keys values are interpolated per track (Linear: lerp / shortest-path slerp; Step:
//   hold the earlier key; Smooth: ease in and out between each pair of keys). Before the first key
//   the first value holds, after the last key the last value holds.
// - wrapMode decides what playing past the end means: Once stops (and the player reports not
//   playing), Loop restarts, PingPong runs back and forth, ClampForever holds the last pose and
//   keeps playing.
// - Events fire when playback passes their time (once per pass, also on each loop); the function
//   name is a named operation called on the animated object, or on the first child that answers.
// - Float tracks animate a named property of an object below the animated one (an interface
//   fade's "alpha", a gauge's "fill"): the property is set through AnimatedProperties, where the
//   module that owns the component registers a setter for the name.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/object/Message.h"

namespace engine {

class Transform;

enum class WrapMode { Once, Loop, PingPong, ClampForever };
enum class KeyInterpolation { Linear, Step, Smooth };

// A bone's path below the animated object, kept once for the whole run: a copy is a pointer, and
// two paths are equal exactly when they are the same one. Skeletons name a few dozen bones, so the
// table stays small; it is never emptied, so a path outlives every clip and pose that holds it.
class BonePath {
  public:
    BonePath();  // ""
    BonePath(std::string_view path);
    BonePath(const char* path) : BonePath(std::string_view(path)) {}
    BonePath(const std::string& path) : BonePath(std::string_view(path)) {}

    const std::string& str() const { return *text_; }
    bool empty() const { return text_->empty(); }
    bool operator==(const BonePath& other) const { return text_ == other.text_; }
    bool operator==(std::string_view other) const { return *text_ == other; }
    bool operator==(const char* other) const { return *text_ == other; }
    bool operator==(const std::string& other) const { return *text_ == other; }
    struct Hash {
        size_t operator()(const BonePath& p) const { return std::hash<const void*>()(p.text_); }
    };

  private:
    const std::string* text_;
};

template <class T>
struct Keyframe {
    float time = 0.0f;
    T value{};
};

// The channels of one bone. The path is relative to the animated object.
struct TransformTrack {
    BonePath path;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<Keyframe<Vec3>> position;  // local position
    std::vector<Keyframe<Quat>> rotation;  // local rotation
    std::vector<Keyframe<Vec3>> scale;     // local scale

    // Values at `time`; empty when the channel has no keys.
    std::optional<Vec3> SamplePosition(float time) const;
    std::optional<Quat> SampleRotation(float time) const;
    std::optional<Vec3> SampleScale(float time) const;
    float LastKeyTime() const;
};

// A float property of the object at `path` (see AnimatedProperties).
struct FloatTrack {
    std::string path;
    std::string property;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<Keyframe<float>> keys;

    std::optional<float> Sample(float time) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string function;  // a named operation (see platform/object/Operations.h)
    MessageArg arg;
};

// The local placement of the animated bones at one moment; what blending works on.
struct BonePose {
    BonePath path;
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    std::optional<Vec3> scale;
};
struct PropertyValue {
    std::string path;
    std::string property;
    float value = 0.0f;
};
struct Pose {
    std::vector<BonePose> bones;
    std::vector<PropertyValue> properties;
    bool empty() const { return bones.empty() && properties.empty(); }
};

class AnimationClip {
  public:
    AnimationClip() = default;
    explicit AnimationClip(std::string clipName) : name(std::move(clipName)) {}

    std::string name;
    float length = 0.0f;  // 0 = the time of the last key or event
    WrapMode wrapMode = WrapMode::Once;
    float frameRate = 30.0f;  // informational: how densely a baked clip was keyed
    std::vector<TransformTrack> tracks;
    std::vector<FloatTrack> curves;
    std::vector<AnimationEvent> events;  // kept sorted by time

    // The track of `path`, created when missing.
    TransformTrack& Track(std::string_view path);
    const TransformTrack* FindTrack(std::string_view path) const;

    void PositionKey(std::string_view path, float time, Vec3 value);
    void RotationKey(std::string_view path, float time, Quat value);
    void RotationKeyEuler(std::string_view path, float time, Vec3 degrees);  // engine Euler order
    void ScaleKey(std::string_view path, float time, Vec3 value);
    void FloatKey(std::string_view path, std::string_view property, float time, float value);
    void AddEvent(float time, std::string function, MessageArg arg = {});

    // The duration in seconds (never negative).
    float Length() const;
    bool looping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
    // Maps a play time (seconds since start, may exceed the length) to a time inside the clip.
    float WrapTime(double playTime) const;

    // The pose at a clip time (already wrapped).
    Pose SamplePose(float clipTime) const;
    // Writes the pose at `clipTime` onto the bones below `root`. Bones that are missing are
    // skipped (a clip may be shared by skeletons that lack a tail).
    void Sample(Transform& root, float clipTime) const;
};

// Blends `b` into `a` by `weight` (0 = a, 1 = b); bones or channels present in only one side
// keep that side's value.
Pose BlendPoses(const Pose& a, const Pose& b, float weight);
// Writes a pose onto the bones below `root` (and its properties through AnimatedProperties).
void ApplyPose(Transform& root, const Pose& pose);

// Setters for the float properties that clips animate, by name ("alpha", "fill", ...). The
// module that owns a component registers its properties once; a name registered again replaces
// the setter. A setter returns false when the object has nothing that takes the property.
class GameObject;
class AnimatedProperties {
  public:
    using Setter = std::function<bool(GameObject&, float)>;
    static void Register(std::string name, Setter setter);
    // False when the name is unknown or the object has nothing that takes it.
    static bool Set(GameObject& object, std::string_view property, float value);
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

// Clips by name, so that animator graphs in content can name the clips the code builds.
// Registering a name again replaces the clip.
class AnimationClips {
  public:
    static void Register(std::shared_ptr<const AnimationClip> clip);
    static ClipPtr Find(std::string_view name);
    static std::vector<std::string> Names();
    static void Clear();
};

}  // namespace engine
