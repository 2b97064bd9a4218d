/*
 * Runs a layered state machine over animation clips and turns the result into one pose per frame.
 * Setters store parameters as floats, Advance moves each layer's play times, takes at most one
 * transition per layer, then writes the blended pose or leaves it owed, and hands out the events
 * it passed last. Layers hold plain clip pointers whose owners sit in a per-state cache, so a
 * change of controller or prefix first pays any owed pose, then refreshes those pointers. A
 * controller must be set before states can be played.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/text/Log.h"

namespace engine {

namespace {

// Names seen by StringToHash, so that a report about an unknown id can say which name it was.
std::map<int, std::string>& HashNames() {
    // Allocated once and never freed, so the table can still be used while other static objects
    // are being destroyed at exit.
    static auto* names = new std::map<int, std::string>();
    return *names;
}

// Gives a known name in quotes, as 'Walk', and an id never seen by StringToHash as its number, as
// #1234.
std::string NameOf(int id) {
    auto it = HashNames().find(id);
    // Appended rather than concatenated: g++ 12 at -O3 reports "x" + string as an overlapping copy.
    std::string text(1, it != HashNames().end() ? '\'' : '#');
    text.append(it != HashNames().end() ? it->second : std::to_string(id));
    if (it != HashNames().end()) text.push_back('\'');
    return text;
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    const int id = AnimatorHash(name);
    auto& names = HashNames();
    // The cap bounds memory when names are generated at run time. Past 4096 entries the hash is
    // still right; only reports fall back to the number. If two names share a hash, emplace keeps
    // the first.
    if (names.size() < 4096) names.emplace(id, std::string(name));
    return id;
}

void Animator::SetClipPrefix(std::string prefix) {
    // Has to come first: the owed layers point at clips that the cache may release once the
    // lookups below replace them.
    WriteOwedPose();
    clipPrefix = std::move(prefix);
    // Only the flags are cleared. Each old clip stays owned by the cache until ClipOf looks its
    // state up again.
    for (auto& l : looked_) std::fill(l.begin(), l.end(), false);
    Relook();
    Rebind();
}

// Replaces only the clip pointers. Play times, pending events and a running fade carry on, now
// measured against the new clips.
void Animator::Relook() {
    // An owed pose was paid before the clips changed, so only the layers playing look again.
    if (!controller_) return;
    for (size_t i = 0; i < layers_.size(); ++i) {
        LayerState& ls = layers_[i];
        const int li = static_cast<int>(i);
        ls.current.clip = ClipOf(li, ls.current.state);
        if (ls.next) ls.next->clip = ClipOf(li, ls.next->state);
    }
}

// Looks a state's clip up on first use and caches it. The returned pointer is owned by the cache,
// so it holds only until SetController or a prefix change; null means neither name was found or
// the state names no clip.
const AnimationClip* Animator::ClipOf(int layer, int state) const {
    if (looked_.size() != controller_->layers.size()) {
        clips_.assign(controller_->layers.size(), {});
        looked_.assign(controller_->layers.size(), {});
        for (size_t i = 0; i < controller_->layers.size(); ++i) {
            clips_[i].assign(controller_->layers[i].states.size(), nullptr);
            looked_[i].assign(controller_->layers[i].states.size(), false);
        }
    }
    if (!looked_[layer][state]) {
        // Set before the result is known, so a miss is remembered too and the warning below comes
        // once per state instead of at each entry.
        looked_[layer][state] = true;
        const AnimatorState& s = controller_->layers[layer].states[state];
        ClipPtr clip;
        if (!clipPrefix.empty() && !s.clipName.empty()) clip = AnimationClips::Find(clipPrefix + s.clipName);
        if (!clip && !s.clipName.empty()) clip = AnimationClips::Find(s.clipName);
        if (!clip && !s.clipName.empty())
            Log::Warning("animator on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                         "': state '" + s.name + "' has no clip '" + clipPrefix + s.clipName + "' or '" +
                         s.clipName + "'");
        clips_[layer][state] = std::move(clip);
    }
    return clips_[layer][state].get();
}

// The result is above zero, which lets Move, Holds and Info divide by it unchecked.
float Animator::LengthOf(const AnimationClip* clip) {
    const float len = clip ? clip->Length() : 0.0f;
    return len > 0.0f ? len : 1.0f;  // a state without a clip lasts a second, so exit times work
}

// The state's optional loop setting overrides the clip: unset keeps the clip's mode, true loops
// but lets a PingPong clip stay PingPong, false holds the last pose even for a looping clip. A
// missing clip counts as Once.
WrapMode Animator::WrapOf(int layer, int state, const AnimationClip* clip) const {
    const AnimatorState& s = controller_->layers[layer].states[state];
    const WrapMode clipMode = clip ? clip->wrapMode : WrapMode::Once;
    if (!s.loop) return clipMode;
    if (*s.loop) return clipMode == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop;
    return WrapMode::ClampForever;
}

void Animator::SetController(ControllerPtr controller) {
    // The owed pose is sampled through the old controller and clips, so it must be written before
    // either is dropped.
    WriteOwedPose();
    // With this list empty, the next Advance finds no match for its clips and writes its pose at
    // once instead of owing it.
    written_.clear();
    controller_ = std::move(controller);
    clips_.clear();
    looked_.clear();
    values_.clear();
    velocities_.clear();
    layers_.clear();
    reported_.clear();
    Rebind();
    if (!controller_) return;
    // Values run parallel to the controller's parameters: the index from Param serves both lists,
    // and velocities as well.
    for (const auto& p : controller_->parameters) values_.push_back(p.defaultValue);
    velocities_.assign(values_.size(), 0.0f);
    for (size_t i = 0; i < controller_->layers.size(); ++i) {
        LayerState ls;
        ls.weight = controller_->layers[i].weight;
        // Enter resolves the clip through ClipOf, so the controller must already be in place and
        // the old cache cleared.
        Enter(ls.current, static_cast<int>(i), controller_->layers[i].defaultState, 0.0f);
        layers_.push_back(std::move(ls));
    }
}

// An unknown name leaves the present controller and its state untouched.
bool Animator::SetController(std::string_view name) {
    ControllerPtr c = AnimatorControllers::Find(name);
    if (!c) return false;
    SetController(std::move(c));
    return true;
}

// Turns an id into an index, or -1 when there is no controller or no such parameter. Callers must
// test for -1 before indexing. SetController empties the list of reported ids, so a new controller
// can report the same id again.
int Animator::Param(int id, const char* use) const {
    const int index = controller_ ? controller_->FindParameter(id) : -1;
    if (index < 0 && std::find(reported_.begin(), reported_.end(), id) == reported_.end()) {
        reported_.push_back(id);
        const std::string who = gameObject() ? gameObject()->name : std::string("?");
        Log::Warning("animator on '" + who + "': " + use + " of parameter " + NameOf(id) +
                     (controller_ ? ", which controller '" + controller_->name + "' does not have"
                                  : " without a controller"));
    }
    return index;
}

// A parameter of another type is left as it is, without a warning; the other setters do the same.
void Animator::SetFloat(int id, float value) {
    const int i = Param(id, "SetFloat");
    if (i >= 0 && controller_->parameters[i].type == AnimatorParamType::Float) values_[i] = value;
}

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    const int i = Param(id, "SetFloat");
    if (i < 0 || controller_->parameters[i].type != AnimatorParamType::Float) return;
    // No damping time means a jump; clearing the velocity lets a later damped call start from
    // rest.
    if (dampTime <= 0.0f) {
        values_[i] = value;
        velocities_[i] = 0.0f;
        return;
    }
    // The velocity is carried from call to call, so this is meant to be called once per frame with
    // that frame's time.
    values_[i] = math::SmoothDamp(values_[i], value, velocities_[i], dampTime, deltaTime);
}

// Kept as a float like the other types, which is exact for whole numbers up to 16,777,216 either
// way.
void Animator::SetInteger(int id, int value) {
    const int i = Param(id, "SetInteger");
    if (i >= 0 && controller_->parameters[i].type == AnimatorParamType::Int)
        values_[i] = static_cast<float>(value);
}

void Animator::SetBool(int id, bool value) {
    const int i = Param(id, "SetBool");
    if (i >= 0 && controller_->parameters[i].type == AnimatorParamType::Bool)
        values_[i] = value ? 1.0f : 0.0f;
}

// Stays set across frames until a transition that tests it is taken, ResetTrigger is called or the
// controller is set again.
void Animator::SetTrigger(int id) {
    const int i = Param(id, "SetTrigger");
    if (i >= 0 && controller_->parameters[i].type == AnimatorParamType::Trigger) values_[i] = 1.0f;
}

void Animator::ResetTrigger(int id) {
    const int i = Param(id, "ResetTrigger");
    if (i >= 0 && controller_->parameters[i].type == AnimatorParamType::Trigger) values_[i] = 0.0f;
}

float Animator::GetFloat(int id) const {
    const int i = Param(id, "GetFloat");
    return i >= 0 ? values_[i] : 0.0f;
}

// Getters don't check the type. Reading a Float parameter of 2.7 here gives 2, as the cast drops
// the fraction.
int Animator::GetInteger(int id) const {
    const int i = Param(id, "GetInteger");
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}

bool Animator::GetBool(int id) const {
    const int i = Param(id, "GetBool");
    return i >= 0 && values_[i] != 0.0f;
}

// Asks the controller directly instead of going through Param, so probing for a parameter logs
// nothing.
bool Animator::HasParameter(int id) const {
    return controller_ && controller_->FindParameter(id) >= 0;
}

// Converts passes to seconds: entering a 2 s clip at 0.5 starts at 1.0 s. The caller handles any
// running fade.
void Animator::Enter(Playing& p, int layer, int state, float normalizedTime) const {
    p.state = state;
    p.clip = ClipOf(layer, state);
    p.time = static_cast<double>(normalizedTime) * LengthOf(p.clip);
    // Events exactly at the entry time still fire.
    p.eventFrom = std::nextafter(p.time, -INFINITY);
}

// Changes only the play state; the bones follow at the next Advance. A layer number that doesn't
// exist matches nothing and ends as not found.
bool Animator::Play(int stateId, int layer, float normalizedTime) {
    if (!controller_) {
        Log::Warning("animator on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                     "': Play without a controller");
        return false;
    }
    bool found = false;
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layer >= 0 && static_cast<int>(i) != layer) continue;
        const AnimatorLayer& l = controller_->layers[i];
        const int s = l.FindState(stateId);
        if (s < 0) continue;
        found = true;
        LayerState& ls = layers_[i];
        ls.next.reset();
        Enter(ls.current, static_cast<int>(i), s, normalizedTime);
    }
    // Reported once: a carousel replays its state every frame.
    if (!found && std::find(reported_.begin(), reported_.end(), stateId) == reported_.end()) {
        reported_.push_back(stateId);
        Log::Warning("animator on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                     "': no state " + NameOf(stateId) + " in controller '" + controller_->name + "'");
    }
    return found;
}

// Unlike Play, a missing state or controller is answered with false and no warning.
bool Animator::CrossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
    if (!controller_) return false;
    const int id = StringToHash(state);
    bool found = false;
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layer >= 0 && static_cast<int>(i) != layer) continue;
        const AnimatorLayer& l = controller_->layers[i];
        const int s = l.FindState(id);
        if (s < 0) continue;
        found = true;
        LayerState& ls = layers_[i];
        // A fade of no length becomes a jump, which also keeps the duration above zero for the
        // division in WritePose.
        if (seconds <= 0.0f) {
            ls.next.reset();
            Enter(ls.current, static_cast<int>(i), s, normalizedTime);
            continue;
        }
        Playing next;
        Enter(next, static_cast<int>(i), s, normalizedTime);
        // Replaces a fade already running: the current state stays the source and the elapsed time
        // starts again from zero.
        ls.next = next;
        ls.fadeDuration = seconds;
        ls.fadeElapsed = 0.0;
    }
    return found;
}

// The speed parameter is an index into the values; one outside the list leaves the plain state
// speed. A negative result plays backwards.
float Animator::StateSpeed(const AnimatorState& s) const {
    float v = s.speed;
    if (s.speedParameter >= 0 && s.speedParameter < static_cast<int>(values_.size()))
        v *= values_[s.speedParameter];
    return v;
}

// Advances one state and collects the events between eventFrom and the new time. With no movement
// since the last collection the two are equal and nothing is collected.
void Animator::Move(int layer, Playing& p, double seconds, std::vector<AnimationEvent>& events) const {
    const AnimatorState& s = controller_->layers[layer].states[p.state];
    p.time += seconds * StateSpeed(s);
    if (p.time > p.eventFrom) {
        const WrapMode wrap = WrapOf(layer, p.state, p.clip);
        if (p.clip) CollectClipEvents(*p.clip, wrap, p.eventFrom, p.time, events);
        if (!s.events.empty()) {
            const double len = LengthOf(p.clip);
            // State events are placed in passes, not seconds, hence a length of 1 and scaled
            // bounds: going from 1.0 s to 1.5 s in a 2 s clip covers 0.5 to 0.75.
            CollectEvents(s.events, 1.0, wrap, p.eventFrom / len, p.time / len, events);
        }
        p.eventFrom = p.time;
    } else if (p.time < p.eventFrom) {
        p.eventFrom = p.time;  // played backwards: events are met again only going forwards
    }
}

// All conditions must pass, then the exit time if there is one. With neither, the transition holds
// at once. A negative source means any state, and only then does canTransitionToSelf matter.
bool Animator::Holds(const AnimatorTransition& t, int layer, const Playing& p) const {
    if (t.from >= 0 && t.from != p.state) return false;
    if (t.from < 0 && t.to == p.state && !t.canTransitionToSelf) return false;
    for (const auto& c : t.conditions) {
        const float v = values_[c.parameter];
        bool ok = false;
        switch (c.op) {
            case ConditionOp::If:
                ok = v != 0.0f;
                break;
            case ConditionOp::IfNot:
                ok = v == 0.0f;
                break;
            case ConditionOp::Greater:
                ok = v > c.threshold;
                break;
            case ConditionOp::Less:
                ok = v < c.threshold;
                break;
            case ConditionOp::Equals:
                ok = v == c.threshold;
                break;
            case ConditionOp::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    if (t.exitTime) {
        const double nt = p.time / LengthOf(p.clip);
        const double exit = *t.exitTime;
        const WrapMode wrap = WrapOf(layer, p.state, p.clip);
        // Below 1 the exit point recurs on each pass of a looping state: with 0.25, time 2.3
        // passes and 3.1 does not. From 1 up it counts total passes, so 2.5 waits for two and a
        // half.
        if ((wrap == WrapMode::Loop || wrap == WrapMode::PingPong) && exit < 1.0) {
            if (nt - std::floor(nt) < exit) return false;
        } else if (nt < exit) {
            return false;
        }
    }
    return true;
}

// Uses up the triggers this transition tested, leaving others set. Advance calls it only when no
// fade runs, so no fade is overwritten here.
void Animator::Take(const AnimatorTransition& t, int layer, LayerState& ls) {
    for (const auto& c : t.conditions)
        if (controller_->parameters[c.parameter].type == AnimatorParamType::Trigger)
            values_[c.parameter] = 0.0f;
    if (t.duration <= 0.0f) {
        Enter(ls.current, layer, t.to, t.offset);
        return;
    }
    Playing next;
    Enter(next, layer, t.to, t.offset);
    ls.next = next;
    ls.fadeDuration = t.duration;
    ls.fadeElapsed = 0.0;
}

// A state without a clip gives an empty pose, so it places no bones.
Pose Animator::Sample(int layer, const Playing& p) const {
    const AnimationClip* clip = p.clip;
    if (!clip) return {};
    return clip->SamplePose(
        static_cast<float>(WrapClipTime(clip->Length(), WrapOf(layer, p.state, clip), p.time)));
}

void Animator::Advance(double seconds) {
    if (!controller_ || layers_.empty()) return;
    const double step = seconds * speed;
    std::vector<AnimationEvent> events;
    for (size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorLayer& layer = controller_->layers[i];
        const int li = static_cast<int>(i);
        LayerState& ls = layers_[i];
        Move(li, ls.current, step, events);
        if (ls.next) {
            Move(li, *ls.next, step, events);
            // Fades run on the animator's speed but not the state's. The absolute value lets them
            // finish during backward play; at speed 0 they stand still.
            ls.fadeElapsed += std::abs(step);
            if (ls.fadeElapsed >= ls.fadeDuration) {
                ls.current = *ls.next;
                ls.next.reset();
            }
        }
        // A fade that ended just above lets its new state leave in the same frame. A state entered
        // here first moves in the next Advance.
        if (!ls.next) {
            for (const auto& t : layer.transitions) {
                if (Holds(t, li, ls.current)) {
                    Take(t, li, ls);
                    break;
                }
            }
        }
    }
    // Which bones the pose places, and in what order, follows from its clips alone.
    clipsNow_.clear();
    bool curves = false;
    // Two slots per layer, null where no fade runs, so comparing the lists also tells which layer
    // and role a clip has.
    for (const LayerState& ls : layers_)
        for (const Playing* p : {&ls.current, ls.next ? &*ls.next : nullptr}) {
            const AnimationClip* clip = p ? p->clip : nullptr;
            curves = curves || (clip && !clip->curves.empty());
            clipsNow_.push_back(clip);
        }
    // Float properties are not transforms, so nobody would ask for them: a pose with them is written.
    if (!curves && clipsNow_ == written_ && OweLastPose()) {
        // A copy, so that Play or a weight change made later can't alter the pose still due. It
        // replaces any earlier owed layers, so skipped frames cost no sampling.
        owed_ = layers_;
    } else {
        WriteOwedPose();  // the bones of the owed pose that this one leaves alone keep it
        WritePose(layers_);
        written_ = clipsNow_;
    }
    // Last, after the loop over the layers and the pose, since a called operation may itself
    // change this animator's state.
    DispatchEvents(events);
}

void Animator::WritePose(const std::vector<LayerState>& layers) {
    Pose pose;
    for (size_t i = 0; i < layers.size(); ++i) {
        const int li = static_cast<int>(i);
        const LayerState& ls = layers[i];
        Pose layerPose = Sample(li, ls.current);
        if (ls.next) {
            // 0.1 s into a 0.4 s fade gives 0.25. It stays below 1 because Advance ends the fade
            // once the elapsed time reaches the duration.
            const float w = static_cast<float>(ls.fadeElapsed / ls.fadeDuration);
            layerPose = BlendPoses(layerPose, Sample(li, *ls.next), w);
        }
        // The first layer is the base and its weight is not used; each later one is blended over
        // the result so far.
        pose = i == 0 ? std::move(layerPose) : BlendPoses(pose, layerPose, ls.weight);
    }
    ApplyPoseToBones(pose);
}

// Samples the saved layers, not the live ones, but still takes wrap modes from the present
// controller.
void Animator::ApplyOwedPose() {
    WritePose(owed_);
}

Animator::StateInfo Animator::Info(int layer, const Playing& p) const {
    const AnimatorState& s = controller_->layers[layer].states[p.state];
    StateInfo info;
    info.nameHash = s.hash;
    info.name = s.name;
    info.length = LengthOf(p.clip);
    // Not wrapped: 5 s into a 2 s clip reads 2.5.
    info.normalizedTime = static_cast<float>(p.time / info.length);
    info.speed = StateSpeed(s);
    const WrapMode wrap = WrapOf(layer, p.state, p.clip);
    info.loop = wrap == WrapMode::Loop || wrap == WrapMode::PingPong;
    return info;
}

// During a fade this is still the state being left. A layer out of range gives a default
// StateInfo.
Animator::StateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    return Info(layer, layers_[layer].current);
}

std::optional<Animator::StateInfo> Animator::GetNextStateInfo(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount() || !layers_[layer].next) return std::nullopt;
    return Info(layer, *layers_[layer].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].next.has_value();
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}

// Takes effect with the next Advance, since a pose already owed carries its own weights. A layer
// out of range is ignored.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount()) layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

}  // namespace engine
