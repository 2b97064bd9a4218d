// The hunter: footsteps (single and the walking, running, crouching and ladder loops), jump,
// landing and pain.

#include <string>

#include "scenes/sounds/SoundRecipes.h"

namespace scenes::sounds {

using namespace engine::synth;

namespace {

// Steps at even intervals over a loop; none crosses the loop point.
Buffer Steps(double loop, int count, float weight, uint64_t seed) {
    // One generator runs through the whole loop, so the steps differ in weight and crackle instead
    // of repeating one footfall.
    Rng rng(seed);
    Buffer b(loop, kFxRate);
    // The run, with loop 0.66 and count 2, steps at 0.01 s and 0.34 s. The next pass steps at 0.67
    // s, so the gap over the loop point is the same 0.33 s.
    for (int i = 0; i < count; ++i)
        Footfall(b, 0.01 + loop * i / count, weight * rng.Range(0.85f, 1.0f), rng);
    b.Normalize(0.7f);
    return b;
}

// Shared by the buffer and the recipe's declared length, which have to agree.
constexpr double kClimbLoop = 1.2;

// The rungs ring at 0.02 s and 0.62 s, half the loop apart, so the rhythm holds over the loop
// point.
Buffer Climb() {
    Rng rng(305);
    Buffer b(kClimbLoop, kFxRate);
    // Boots on metal rungs and a hand taking the next one.
    for (double at : {0.02, 0.62}) {
        MetalClick(b, at, 420.0, 0.9f, rng);
        Thud(b, at, 180.0, 120.0, 0.03, 0.6f);
        Noise(
            b, at + 0.25, 0.08, Band::Pass, 1500.0, 1200.0, 1.5, [](double u) { return Decay(u, 0.3); }, rng,
            0.3f);
    }
    b.Normalize(0.7f);
    return b;
}

Buffer Jump() {
    Rng rng(306);
    Buffer b(0.4, kFxRate);
    Footfall(b, 0.0, 0.8f, rng);
    Noise(
        b, 0.03, 0.3, Band::Pass, 700.0, 1600.0, 1.0, [](double u) { return Swell(u, 0.2, 0.6, 1.0); }, rng,
        0.4f);
    b.Normalize(0.7f);
    return b;
}

Buffer Land() {
    Rng rng(307);
    Buffer b(0.45, kFxRate);
    Footfall(b, 0.0, 1.0f, rng);
    Footfall(b, 0.06, 0.7f, rng);
    // Ends lower than the footfalls' own thuds, 45 Hz against 60, and dies more slowly, which
    // gives the landing its weight.
    Thud(b, 0.0, 90.0, 45.0, 0.07, 0.8f);
    b.Normalize(0.8f);
    return b;
}

// A higher kind raises the formants but lowers and lengthens the grunt: kind 2 starts at 126 Hz
// and lasts 0.44 s, which still fits the 0.6 s buffer.
Buffer Hurt(int kind) {
    Rng rng(310 + kind);
    Buffer b(0.6, kFxRate);
    // A short pained grunt, a little different each time.
    VoiceShape s;
    s.formant[0] = 600 + 60 * kind;
    s.formant[1] = 1000 + 80 * kind;
    s.formant[2] = 2450;
    s.breath = 0.3f;
    s.rough = 0.5f;
    s.jitter = 0.04f;
    const double f0 = 150 - 12 * kind;
    Call(
        b, 0.0, 0.32 + 0.06 * kind, s, [=](double u) { return Glide(f0, f0 * 0.7, u); },
        [](double u) { return Swell(u, 0.08, 0.6, 1.0); }, rng);
    b.FadeOut(0.05);
    b.Normalize(0.8f);
    return b;
}

}  // namespace

void AddPlayerSounds(std::vector<Recipe>& out) {
    out.push_back(Effect("footstep", 0.3, [] {
        Rng rng(300);
        Buffer b(0.3, kFxRate);
        Footfall(b, 0.0, 0.6f, rng);
        b.Normalize(0.7f);
        return b;
    }));
    out.push_back(Effect(
        "footstep_walk", 1.1, [] { return Steps(1.1, 2, 0.55f, 301); }, true));
    out.push_back(Effect(
        "footstep_run", 0.66, [] { return Steps(0.66, 2, 1.0f, 302); }, true));
    out.push_back(Effect(
        "footstep_crouch", 1.6, [] { return Steps(1.6, 2, 0.2f, 303); }, true));
    out.push_back(Effect("footstep_climb", kClimbLoop, Climb, true));
    out.push_back(Effect("jump", 0.4, Jump));
    out.push_back(Effect("land", 0.45, Land));
    // Each recipe captures i by value, because its lambda is stored and can run after the loop
    // variable is gone.
    for (int i = 0; i < 3; ++i)
        out.push_back(Effect("hurt_" + std::to_string(i), 0.6, [i] { return Hurt(i); }));
}

}  // namespace scenes::sounds
