/*
 * Stores clips as keyframes sorted by time and turns them into poses. The key methods fill tracks
 * and curves, SamplePose evaluates them at one clip time, BlendPoses mixes two poses, and
 * ApplyPose writes a pose to transforms and named properties. Sampling merely holds the first or
 * last key outside the keyed range, so looping needs WrapTime beforehand. Shared tables hold the
 * bone path strings, the clips by name and the property setters by name.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_set>

#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace engine {

namespace {

// Keeps the keys sorted whatever the order of calls, which the binary searches in sampling need. A
// key at exactly the same time is replaced, so no two keys share a time.
template <class T>
void InsertKey(std::vector<Keyframe<T>>& keys, float time, T value) {
    auto it = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const Keyframe<T>& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == time) {
        it->value = value;
        return;
    }
    keys.insert(it, Keyframe<T>{time, value});
}

// Bends the fraction between two keys. Step stays at 0, holding the earlier value until the next
// key is reached; Smooth turns 0.25 into 0.0625 * 2.5 = 0.15625, for a gentle start and stop.
float Shape(float u, KeyInterpolation mode) {
    switch (mode) {
        case KeyInterpolation::Step:
            return 0.0f;
        case KeyInterpolation::Smooth:
            return u * u * (3.0f - 2.0f * u);
        case KeyInterpolation::Linear:
            break;
    }
    return u;
}

// The two overloads let SampleKeys and BlendPoses treat vectors and rotations alike, while
// rotations still turn along an arc instead of mixing component by component.
Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
Quat Mix(const Quat& a, const Quat& b, float t) {
    return math::Slerp(a, b, t);
}

template <class T>
std::optional<T> SampleKeys(const std::vector<Keyframe<T>>& keys, float time, KeyInterpolation mode) {
    // No keys means no value, which is different from zero: the pose then leaves that channel
    // alone.
    if (keys.empty()) return std::nullopt;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above leave a time strictly between the first and last key, so there is a
    // key on either side. With keys at 1 and 3, time 1.5 gives u = 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe<T>& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float u = span > 0.0f ? (time - prev->time) / span : 1.0f;
    return Mix(prev->value, next->value, Shape(u, mode));
}

template <class T>
float LastTime(const std::vector<Keyframe<T>>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

// Built on first use, so clips can be registered before other statics are set up. The transparent
// comparison lets Find search with a string_view without making a string.
std::map<std::string, ClipPtr, std::less<>>& Registry() {
    static std::map<std::string, ClipPtr, std::less<>> clips;
    return clips;
}

}  // namespace

std::optional<Vec3> TransformTrack::SamplePosition(float time) const {
    return SampleKeys(position, time, interpolation);
}
std::optional<Quat> TransformTrack::SampleRotation(float time) const {
    return SampleKeys(rotation, time, interpolation);
}
std::optional<Vec3> TransformTrack::SampleScale(float time) const {
    return SampleKeys(scale, time, interpolation);
}
// Works like SampleKeys, with the mixing written out because Mix has no overload for plain floats.
std::optional<float> FloatTrack::Sample(float time) const {
    if (keys.empty()) return std::nullopt;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe<float>& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    const float u = span > 0.0f ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * Shape(u, interpolation);
}

float TransformTrack::LastKeyTime() const {
    return std::max({LastTime(position), LastTime(rotation), LastTime(scale)});
}

// The empty path is looked up once and its pointer kept, so later default constructions need
// neither the lock nor the search.
BonePath::BonePath() {
    static const BonePath none{std::string_view()};
    text_ = none.text_;
}

BonePath::BonePath(std::string_view path) {
    // Made on whatever thread builds a clip: the table is shared.
    static std::mutex lock;
    static auto* table = new std::unordered_set<std::string>();  // never freed: paths outlive exit
    const std::lock_guard<std::mutex> hold(lock);
    std::string text(path);
    auto it = table->find(text);
    if (it == table->end()) it = table->insert(std::move(text)).first;
    // The set keeps its elements in place when it grows, so this pointer stays valid, and equal
    // texts share one pointer.
    text_ = &*it;
}

// The track is created on first request, so keys can be added for any path without preparation.
TransformTrack& AnimationClip::Track(std::string_view path) {
    for (auto& track : tracks)
        if (track.path == path) return track;
    TransformTrack& track = tracks.emplace_back();
    track.path = BonePath(path);
    return track;
}

const TransformTrack* AnimationClip::FindTrack(std::string_view path) const {
    for (const auto& track : tracks)
        if (track.path == path) return &track;
    return nullptr;
}

void AnimationClip::PositionKey(std::string_view path, float time, Vec3 value) {
    InsertKey(Track(path).position, time, value);
}
void AnimationClip::RotationKey(std::string_view path, float time, Quat value) {
    // Slerp expects unit rotations, so each one is normalised before it is stored.
    InsertKey(Track(path).rotation, time, glm::normalize(value));
}
void AnimationClip::RotationKeyEuler(std::string_view path, float time, Vec3 degrees) {
    RotationKey(path, time, math::Euler(degrees));
}
void AnimationClip::ScaleKey(std::string_view path, float time, Vec3 value) {
    InsertKey(Track(path).scale, time, value);
}

void AnimationClip::FloatKey(std::string_view path, std::string_view property, float time, float value) {
    for (auto& c : curves) {
        // A curve is identified by path and property together; the same property on two objects
        // makes two curves.
        if (c.path == path && c.property == property) {
            InsertKey(c.keys, time, value);
            return;
        }
    }
    FloatTrack& c = curves.emplace_back();
    c.path = std::string(path);
    c.property = std::string(property);
    InsertKey(c.keys, time, value);
}

// Keeps the events sorted, as CollectEvents expects. Events at the same time stay in the order
// they were added.
void AnimationClip::AddEvent(float time, std::string function, MessageArg arg) {
    auto it = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(it, AnimationEvent{time, std::move(function), std::move(arg)});
}

float AnimationClip::Length() const {
    // A set length wins even over later keys. Otherwise the last key or event decides: keys up to
    // 1.5 and an event at 2 give 2. The result is worked out anew on each call.
    if (length > 0.0f) return length;
    float last = 0.0f;
    for (const auto& track : tracks) last = std::max(last, track.LastKeyTime());
    for (const auto& c : curves)
        if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
    for (const auto& event : events) last = std::max(last, event.time);
    return std::max(last, 0.0f);
}

// With a length of 2, a play time of 5 becomes 1 under Loop and PingPong, and 2 under Once.
// Exactly 2 becomes 0 under Loop but stays 2 under the others. An empty clip gives 0.
float AnimationClip::WrapTime(double playTime) const {
    const double len = Length();
    if (len <= 0.0) return 0.0f;
    switch (wrapMode) {
        case WrapMode::Loop: {
            double t = std::fmod(playTime, len);
            if (t < 0.0) t += len;
            return static_cast<float>(t);
        }
        case WrapMode::PingPong: {
            double t = std::fmod(playTime, 2.0 * len);
            if (t < 0.0) t += 2.0 * len;
            return static_cast<float>(t <= len ? t : 2.0 * len - t);
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return static_cast<float>(std::clamp(playTime, 0.0, len));
}

// Bones come out in track order, the same at every time, which lets Animated recognise each by its
// place. Channels without keys stay empty, and curves without keys add no property.
Pose AnimationClip::SamplePose(float clipTime) const {
    Pose pose;
    pose.bones.reserve(tracks.size());
    for (const auto& track : tracks)
        pose.bones.push_back(BonePose{track.path, track.SamplePosition(clipTime),
                                      track.SampleRotation(clipTime), track.SampleScale(clipTime)});
    for (const auto& c : curves)
        if (auto v = c.Sample(clipTime)) pose.properties.push_back(PropertyValue{c.path, c.property, *v});
    return pose;
}

void AnimationClip::Sample(Transform& root, float clipTime) const {
    ApplyPose(root, SamplePose(clipTime));
}

Pose BlendPoses(const Pose& a, const Pose& b, float weight) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    // Starting from a copy of `a` keeps its bones in their places; those found only in `b` are
    // appended.
    Pose out = a;
    for (const auto& bone : b.bones) {
        auto it = std::find_if(out.bones.begin(), out.bones.end(),
                               [&](const BonePose& p) { return p.path == bone.path; });
        if (it == out.bones.end()) {
            out.bones.push_back(bone);
            continue;
        }
        // A channel present in only one pose is taken whole, whatever the weight. When both have
        // it, weight 0.25 between 10 and 20 gives 12.5.
        if (bone.position)
            it->position = it->position ? Mix(*it->position, *bone.position, weight) : *bone.position;
        if (bone.rotation)
            it->rotation = it->rotation ? Mix(*it->rotation, *bone.rotation, weight) : *bone.rotation;
        if (bone.scale) it->scale = it->scale ? Mix(*it->scale, *bone.scale, weight) : *bone.scale;
    }
    for (const auto& p : b.properties) {
        auto it = std::find_if(out.properties.begin(), out.properties.end(), [&](const PropertyValue& q) {
            return q.path == p.path && q.property == p.property;
        });
        if (it == out.properties.end())
            out.properties.push_back(p);
        else
            it->value += (p.value - it->value) * weight;
    }
    return out;
}

// Searches for each non-root bone by path on every call and keeps nothing between calls. Bones
// that are not found are skipped.
void ApplyPose(Transform& root, const Pose& pose) {
    for (const auto& bone : pose.bones) {
        Transform* target = bone.path.empty() ? &root : root.Find(bone.path.str());
        if (!target) continue;
        if (bone.position) target->SetLocalPosition(*bone.position);
        if (bone.rotation) target->SetLocalRotation(*bone.rotation);
        if (bone.scale) target->SetLocalScale(*bone.scale);
    }
    for (const auto& p : pose.properties) {
        Transform* target = p.path.empty() ? &root : root.Find(p.path);
        if (target && target->gameObject())
            AnimatedProperties::Set(*target->gameObject(), p.property, p.value);
    }
}

void RegisterInterfaceProperties();  // UiProperties.cpp

namespace {
std::map<std::string, AnimatedProperties::Setter, std::less<>>& Setters() {
    static auto* setters = [] {
        auto* s = new std::map<std::string, AnimatedProperties::Setter, std::less<>>();
        return s;
    }();
    static bool builtins = false;
    if (!builtins) {
        builtins = true;  // first, so that the registrations below find the table
        RegisterInterfaceProperties();
    }
    return *setters;
}
}  // namespace

// A second setter under the same name replaces the first.
void AnimatedProperties::Register(std::string name, Setter setter) {
    Setters()[std::move(name)] = std::move(setter);
}

bool AnimatedProperties::Set(GameObject& object, std::string_view property, float value) {
    auto& setters = Setters();
    auto it = setters.find(property);
    // False for an unknown name or an empty setter; otherwise the setter's own answer.
    return it != setters.end() && it->second && it->second(object, value);
}

void AnimationClips::Register(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    // A clip with the same name takes the place of the earlier one, which lives on for as long as
    // somebody else holds it.
    Registry()[clip->name] = std::move(clip);
}

ClipPtr AnimationClips::Find(std::string_view name) {
    auto& clips = Registry();
    auto it = clips.find(name);
    // An unknown name gives null, so callers have to check.
    return it == clips.end() ? nullptr : it->second;
}

std::vector<std::string> AnimationClips::Names() {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, clip] : Registry()) names.push_back(name);
    return names;
}

void AnimationClips::Clear() {
    Registry().clear();
}

}  // namespace engine
