/*
 * Builds the animals' animation clips from formulas instead of recorded data. MakeAnimalClip takes
 * the kind's proportions and bone layout, wraps them with a new clip in a Builder, and lets one
 * motion function write the keys; it then sets length, wrap mode and events. The motion functions
 * describe each bone as a curve over u, which runs from 0 to 1 whatever the clip's length. Builder
 * drops keys for bones the rig lacks, so the same function can serve rigs with and without a
 * trunk, jaw or second tail bone. RegisterAnimalClips makes and registers the five clips of a
 * kind.
 */
#include "scenes/models/AnimalClips.h"

#include <cmath>
#include <functional>

#include "scenes/models/AnimalModels.h"
#include "scenes/models/AnimalRig.h"

namespace scenes::models {

using engine::AnimationClip;
using engine::Vec3;

namespace {

// One full turn in radians. Curves using whole multiples of kTau * u have the same value at u = 0
// and u = 1, which lets the looping clips repeat without a jump.
constexpr float kTau = 6.2831853f;

// Holds references only, so the clip, the layout and the prefix must outlive it; MakeAnimalClip
// keeps all three alive while it is in use.
struct Builder {
    AnimationClip& clip;
    const RigLayout& L;
    const std::string& prefix;

    // The empty prefix is handled apart so that the path does not begin with a slash.
    std::string Path(int bone) const {
        const std::string p = BonePath(L, bone);
        return prefix.empty() ? p : prefix + "/" + p;
    }
    // Keys sampled at `samples` + 1 even steps over `length` seconds.
    void Rot(int bone, float length, int samples, const std::function<Vec3(float)>& euler) {
        // Bones this rig does not have are skipped silently, so callers need not ask first.
        if (!L.used[bone]) return;
        const std::string path = Path(bone);
        for (int i = 0; i <= samples; ++i) {
            const float t = length * i / samples;
            // The curve gets the share of the clip, not seconds, so `length` must be above 0. With
            // 16 samples over 1.2 seconds the keys lie 0.075 seconds apart, including one at each
            // end.
            clip.RotationKeyEuler(path, t, euler(t / length));
        }
    }
    void Pos(int bone, float length, int samples, const std::function<Vec3(float)>& offset) {
        if (!L.used[bone]) return;
        const std::string path = Path(bone);
        // Pivots are in model space but keys are local to the parent, so the parent's pivot is
        // taken off. This must agree with the local positions BuildAnimalModel gives the bones, or
        // the animal would jump when a clip starts.
        const Vec3 rest = L.pivot[bone] - (L.parent[bone] < 0 ? Vec3(0.0f) : L.pivot[L.parent[bone]]);
        for (int i = 0; i <= samples; ++i) {
            const float t = length * i / samples;
            clip.PositionKey(path, t, rest + offset(t / length));
        }
    }
};

// Eases from 0 to 1 with flat ends; 0.25 gives about 0.16 and 0.5 gives 0.5. Input is clamped, so
// a caller can pass u * 2 to finish half way and then hold.
float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// Gaits. Phase of a leg in its cycle: upper leg swings forward while its phase rises; the lower
// leg folds during the forward swing so the foot clears the ground.
void Gait(Builder& b, const QuadSpec& q, float period, float swing, float fold, const float phases[4],
          float bob, float pitch, float neckNod) {
    const int n = 16;
    for (int leg = 0; leg < 4; ++leg) {
        const float ph = phases[leg];
        // Relies on the bone numbering: each leg's upper bone is followed by its lower one, in the
        // order front left, front right, back left, back right.
        const int up = kLegFL + leg * 2;
        b.Rot(up, period, n, [&](float u) { return Vec3(swing * std::sin(kTau * (u + ph)), 0, 0); });
        // The cosine is positive just while the upper leg's sine is rising, so the lower leg folds
        // on the forward swing and is straight for the other half of the cycle.
        b.Rot(up + 1, period, n,
              [&](float u) { return Vec3(-fold * std::max(0.0f, std::cos(kTau * (u + ph))), 0, 0); });
    }
    const float s = q.shoulderH;
    // The bob is a share of the shoulder height and comes twice per cycle: 0.012 on a 1.05 high
    // animal moves the body about 0.013 each way.
    b.Pos(kBody, period, n, [&](float u) { return Vec3(0, bob * s * std::cos(2.0f * kTau * u), 0); });
    b.Rot(kBody, period, n,
          [&](float u) { return Vec3(pitch * std::sin(kTau * u), 0, 1.2f * std::sin(kTau * u)); });
    b.Rot(kNeck, period, n, [&](float u) { return Vec3(neckNod * std::sin(2.0f * kTau * u + 0.6f), 0, 0); });
    // Turns against the neck by 60% of its nod, which keeps the head steadier than the neck.
    b.Rot(kHead, period, n, [&](float u) { return Vec3(-0.6f * neckNod * std::sin(2.0f * kTau * u), 0, 0); });
    b.Rot(kTail, period, n, [&](float u) { return Vec3(0, 10.0f * std::sin(kTau * u), 0); });
    b.Rot(kTail2, period, n, [&](float u) { return Vec3(0, 12.0f * std::sin(kTau * u - 0.8f), 0); });
    // Each trunk bone swings wider and 0.7 radians later than the one above, so a wave runs down
    // to the tip.
    b.Rot(kTrunk1, period, n, [&](float u) { return Vec3(6.0f * std::sin(kTau * u), 0, 0); });
    b.Rot(kTrunk2, period, n, [&](float u) { return Vec3(8.0f * std::sin(kTau * u - 0.7f), 0, 0); });
    b.Rot(kTrunk3, period, n, [&](float u) { return Vec3(10.0f * std::sin(kTau * u - 1.4f), 0, 0); });
}

void BipedGait(Builder& b, float period, float swing, float fold, float bob) {
    const int n = 16;
    for (int side = 0; side < 2; ++side) {
        // Half a cycle apart, so one leg swings forward while the other swings back.
        const float ph = side * 0.5f;
        const int thigh = kLegL + side * 3;
        b.Rot(thigh, period, n, [&](float u) { return Vec3(swing * std::sin(kTau * (u + ph)), 0, 0); });
        b.Rot(thigh + 1, period, n,
              [&](float u) { return Vec3(-fold * std::max(0.0f, std::cos(kTau * (u + ph))), 0, 0); });
        // The foot turns back 60% of the shin's fold, at the same moments.
        b.Rot(thigh + 2, period, n,
              [&](float u) { return Vec3(0.6f * fold * std::max(0.0f, std::cos(kTau * (u + ph))), 0, 0); });
        // The extra half cycle makes each arm swing against the leg on its own side.
        b.Rot(kArmL + side, period, n,
              [&](float u) { return Vec3(8.0f * std::sin(kTau * (u + ph + 0.5f)), 0, 0); });
    }
    b.Pos(kBody, period, n, [&](float u) { return Vec3(0, bob * std::cos(2.0f * kTau * u), 0); });
    b.Rot(kBody, period, n,
          [&](float u) { return Vec3(0, 3.0f * std::sin(kTau * u), 2.0f * std::sin(kTau * u)); });
    b.Rot(kTail, period, n, [&](float u) { return Vec3(0, -5.0f * std::sin(kTau * u), 0); });
    b.Rot(kTail2, period, n, [&](float u) { return Vec3(0, -7.0f * std::sin(kTau * u - 0.6f), 0); });
    b.Rot(kTail3, period, n, [&](float u) { return Vec3(0, -9.0f * std::sin(kTau * u - 1.2f), 0); });
    b.Rot(kNeck, period, n, [&](float u) { return Vec3(3.0f * std::sin(2.0f * kTau * u), 0, 0); });
    // Zero keys hold the jaw at rest through the gait; the idle, attack and death clips move it.
    b.Rot(kJaw, period, n, [&](float) { return Vec3(0, 0, 0); });
}

void Idle(Builder& b, const QuadSpec& q) {
    // MakeAnimalClip sets the clip's length to the same 4 seconds; the two must change together.
    const float len = 4.0f;
    const int n = 16;
    // Breathes, looks about, lowers the head for a moment, flicks the tail.
    b.Pos(kBody, len, n,
          [&](float u) { return Vec3(0, 0.006f * q.shoulderH * std::sin(kTau * 2.0f * u), 0); });
    b.Rot(kBody, len, n, [&](float) { return Vec3(0, 0, 0); });
    b.Rot(kNeck, len, n, [&](float u) {
        const float look = std::sin(kTau * u) * 18.0f;
        // Two ramps multiplied: the first rises from u = 0.55 to 0.675, the second falls from
        // 0.725 to 0.85. The head is therefore fully down only briefly, at 2.7 to 2.9 seconds.
        const float dip = -14.0f * Smooth((u - 0.55f) * 8.0f) * Smooth((0.85f - u) * 8.0f);
        return Vec3(dip, look, 0);
    });
    b.Rot(kHead, len, n, [&](float u) { return Vec3(0, 0, 4.0f * std::sin(kTau * u * 2.0f)); });
    b.Rot(kTail, len, n, [&](float u) {
        // The second factor is a window centred on u = 0.3 and zero beyond about 0.13 and 0.47, so
        // the tail flicks once per loop and is still otherwise.
        return Vec3(0, 20.0f * std::sin(kTau * 3.0f * u) * Smooth(1.0f - std::fabs(u - 0.3f) * 6.0f), 0);
    });
    b.Rot(kTrunk1, len, n,
          [&](float u) { return Vec3(8.0f * std::sin(kTau * u), 4.0f * std::sin(kTau * 2 * u), 0); });
    b.Rot(kTrunk2, len, n, [&](float u) { return Vec3(12.0f * std::sin(kTau * u - 0.8f), 0, 0); });
    b.Rot(kTrunk3, len, n, [&](float u) { return Vec3(18.0f * std::sin(kTau * u - 1.6f), 0, 0); });
    b.Rot(kJaw, len, n,
          [&](float u) { return Vec3(-8.0f * Smooth((u - 0.6f) * 6.0f) * Smooth((0.9f - u) * 6.0f), 0, 0); });
    // Constant zero keys put the legs back to standing; three of them are enough for a curve that
    // does not change.
    for (int leg : {kLegFL, kLegFR, kLegBL, kLegBR, kLegL, kLegR})
        b.Rot(leg, len, 2, [&](float) { return Vec3(0); });
    for (int shin : {kShinFL, kShinFR, kShinBL, kShinBR, kShinL, kShinR})
        b.Rot(shin, len, 2, [&](float) { return Vec3(0); });
}

void Death(Builder& b, const QuadSpec& q, float len) {
    const int n = 12;
    const Vec3 rest = b.L.pivot[kBody];
    // Height of the body's centre once down. A quadruped lies on its side, so this is just over
    // half its width: 0.36 wide gives about 0.19.
    const float lying = q.biped ? 0.7f : q.bodyW * 0.52f;
    b.Pos(kBody, len, n, [&](float u) {
        const float k = Smooth(u * 1.1f);
        return Vec3(0, (lying - rest.y) * k, 0);
    });
    // The roll of 88 degrees ends at about 87% of the clip and the pitch at half; the clamp in
    // Smooth then holds both until the end.
    b.Rot(kBody, len, n,
          [&](float u) { return Vec3(-6.0f * Smooth(u * 2.0f), 0, 88.0f * Smooth(u * 1.15f)); });
    b.Rot(kNeck, len, n, [&](float u) { return Vec3(-30.0f * Smooth(u * 1.3f), 0, 0); });
    b.Rot(kHead, len, n, [&](float u) { return Vec3(-15.0f * Smooth(u), 0, 0); });
    b.Rot(kJaw, len, n, [&](float u) { return Vec3(-12.0f * Smooth(u), 0, 0); });
    // Each leg gets its own angle so they do not fall as one. The entries pair by index with
    // `bones`, and Rot skips those the rig lacks.
    const float legs[6] = {15.0f, 5.0f, -10.0f, -20.0f, 10.0f, -15.0f};
    const int bones[6] = {kLegFL, kLegFR, kLegBL, kLegBR, kLegL, kLegR};
    for (int i = 0; i < 6; ++i)
        b.Rot(bones[i], len, n, [&](float u) { return Vec3(legs[i] * Smooth(u * 1.2f), 0, 0); });
    for (int shin : {kShinFL, kShinFR, kShinBL, kShinBR, kShinL, kShinR})
        b.Rot(shin, len, n, [&](float u) { return Vec3(-25.0f * Smooth(u), 0, 0); });
    b.Rot(kTail, len, n, [&](float u) { return Vec3(-10.0f * Smooth(u), 0, 0); });
}

void Attack(Builder& b, const QuadSpec& q, float len) {
    // Twenty samples put keys at u = 0.3 and u = 0.5, the two extremes of the curve, so neither is
    // cut off.
    const int n = 20;
    // Gathers back, then lunges head first at the blow (half way), then recovers.
    auto curve = [](float u) {
        if (u < 0.3f) return -Smooth(u / 0.3f);                         // gather: 0 .. -1
        if (u < 0.5f) return -1.0f + 2.0f * Smooth((u - 0.3f) / 0.2f);  // lunge: -1 .. 1
        return 1.0f - Smooth((u - 0.5f) / 0.5f);                        // recover: 1 .. 0
    };
    const float reach = (q.biped ? 0.6f : 0.3f) * (q.biped ? 1.0f : q.shoulderH);
    // Forward is -z, hence the minus: the gather at curve -1 moves the body back and the lunge at
    // curve 1 moves it ahead.
    b.Pos(kBody, len, n, [&](float u) { return Vec3(0, 0, -reach * curve(u)); });
    b.Rot(kBody, len, n, [&](float u) { return Vec3(-10.0f * curve(u), 0, 0); });
    b.Rot(kNeck, len, n, [&](float u) { return Vec3(-22.0f * curve(u), 0, 0); });
    b.Rot(kHead, len, n, [&](float u) { return Vec3(-10.0f * curve(u), 0, 0); });
    b.Rot(kJaw, len, n, [&](float u) { return Vec3(-30.0f * std::max(0.0f, curve(u)), 0, 0); });
    // Clipping the curve at one side splits the work: the front legs move only during the gather,
    // the hind legs and jaw only while the curve is above 0.
    b.Rot(kLegFL, len, n, [&](float u) { return Vec3(25.0f * std::max(0.0f, -curve(u)), 0, 0); });
    b.Rot(kLegFR, len, n, [&](float u) { return Vec3(25.0f * std::max(0.0f, -curve(u)), 0, 0); });
    b.Rot(kLegBL, len, n, [&](float u) { return Vec3(-15.0f * std::max(0.0f, curve(u)), 0, 0); });
    b.Rot(kLegBR, len, n, [&](float u) { return Vec3(-15.0f * std::max(0.0f, curve(u)), 0, 0); });
    b.Rot(kTrunk1, len, n, [&](float u) { return Vec3(30.0f * std::max(0.0f, -curve(u)), 0, 0); });
    b.Rot(kTail, len, n, [&](float u) { return Vec3(-20.0f * std::fabs(curve(u)), 0, 0); });
}

}  // namespace

std::shared_ptr<AnimationClip> MakeAnimalClip(HX::CardType kind, const std::string& name,
                                              const std::string& rigPath) {
    const QuadSpec& q = AnimalSpec(kind);
    const RigLayout L = LayoutFor(q);
    auto clip = std::make_shared<AnimationClip>(AnimalKindName(kind) + "." + name);
    Builder b{*clip, L, rigPath};
    const float T = q.walkPeriod;
    if (name == "Walk") {
        clip->wrapMode = engine::WrapMode::Loop;
        if (q.biped) {
            BipedGait(b, T, 24.0f, 35.0f, 0.05f);
        } else {
            // Quarter-cycle steps: the legs reach their forward limit in the order front left,
            // back left, front right, back right.
            const float lateral[4] = {0.25f, 0.75f, 0.0f, 0.5f};  // FL, FR, BL, BR
            Gait(b, q, T, 22.0f, 38.0f, lateral, 0.012f, 1.5f, 3.0f);
        }
        clip->length = T;
    } else if (name == "Run") {
        clip->wrapMode = engine::WrapMode::Loop;
        // A running cycle takes 55% of the walking one, so a walk period of 1.05 gives about 0.58
        // seconds.
        const float P = T * 0.55f;
        if (q.biped) {
            BipedGait(b, P, 38.0f, 55.0f, 0.1f);
        } else {
            // The front legs swing almost together, and the hind pair follows half a cycle apart
            // from them.
            const float gallop[4] = {0.0f, 0.1f, 0.5f, 0.6f};
            Gait(b, q, P, 40.0f, 65.0f, gallop, 0.035f, 5.0f, 6.0f);
        }
        clip->length = P;
    } else if (name == "Idle") {
        clip->wrapMode = engine::WrapMode::Loop;
        Idle(b, q);
        clip->length = 4.0f;
    } else if (name == "Death") {
        clip->wrapMode = engine::WrapMode::ClampForever;
        const float len = q.biped ? 1.6f : 1.2f;
        Death(b, q, len);
        clip->length = len;
        // The event lies on the last key, when the body is down; ClampForever then holds that
        // pose.
        clip->AddEvent(len, "OnDeath");
    } else if (name == "Attack") {
        clip->wrapMode = engine::WrapMode::ClampForever;
        const float len = 1.0f;
        Attack(b, q, len);
        clip->length = len;
        // Half way through the one-second clip is the peak of the lunge in Attack, so the event
        // must move along with that curve or length.
        clip->AddEvent(0.5f, "OnAttack");
    } else {
        return nullptr;
    }
    return clip;
}

void RegisterAnimalClips(HX::CardType kind, const std::string& rigPath) {
    // These names must match the branches in MakeAnimalClip, which gives null for another one.
    for (const char* name : {"Walk", "Run", "Idle", "Death", "Attack"})
        engine::AnimationClips::Register(MakeAnimalClip(kind, name, rigPath));
}

}  // namespace scenes::models
