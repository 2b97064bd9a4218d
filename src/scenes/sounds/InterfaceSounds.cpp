// Menu and HUD sounds: clicks by meaning, popups, the zoom dial, the swipe, the typing of the
// mission briefing.

#include <algorithm>
#include <array>
#include <string>

#include "scenes/sounds/SoundRecipes.h"

namespace scenes::sounds {

using namespace engine::synth;

namespace {

float Lin(double u) {
    return static_cast<float>(1.0 - u);
}

// A soft rounded tone: triangle with a fast attack and exponential decay.
void Blip(Buffer& b, double t, double freq, double duration, float amp, double glideTo = 0.0) {
    Osc o;
    b.Add(t, duration, [&](double s) {
        const double f = glideTo > 0.0 ? Glide(freq, glideTo, s / duration) : freq;
        return amp * AttackDecay(s, 0.003, duration / 4.0) * (0.8f * o.Triangle(f, b.rate));
    });
}

// Each click and popup lasts until its ring has died below -60 dB.
constexpr std::array<double, 6> kClickSeconds = {0.08, 0.3, 0.25, 0.12, 0.65, 0.4};
constexpr std::array<double, 3> kPopupSeconds = {0.57, 0.24, 0.56};
constexpr double kTypingLoop = 2.0;

Buffer Click(int kind) {
    Rng rng(100 + kind);
    Buffer b(kClickSeconds[static_cast<size_t>(kind)], kFxRate);
    switch (kind) {
        case 0:  // ordinary button: a short pop
            Blip(b, 0.0, 1400.0, 0.06, 0.8f, 700.0);
            Noise(b, 0.0, 0.003, Band::High, 3000.0, 3000.0, 0.7, Lin, rng, 0.3f);
            break;
        case 1:  // play, launch, confirm: two notes upwards
            Blip(b, 0.0, 659.3, 0.12, 0.7f);
            Blip(b, 0.08, 987.8, 0.2, 0.8f);
            break;
        case 2:  // back: two notes downwards
            Blip(b, 0.0, 880.0, 0.1, 0.7f);
            Blip(b, 0.07, 587.3, 0.16, 0.7f);
            break;
        case 3:  // card choice: a wooden tock
            Noise(
                b, 0.0, 0.05, Band::Pass, 1300.0, 1000.0, 4.0, [](double u) { return Decay(u, 0.2); }, rng,
                1.2f);
            Thud(b, 0.0, 560.0, 480.0, 0.015, 0.6f);
            break;
        case 4:  // weapon upgrade: a bright rising arpeggio
            for (int i = 0; i < 4; ++i)
                Bell(b, 0.06 * i, MidiHz(84 + std::array<int, 4>{0, 4, 7, 12}[i]), 0.6, 0.3f);
            Noise(
                b, 0.0, 0.4, Band::High, 6000.0, 9000.0, 0.7,
                [](double u) { return Swell(u, 0.2, 0.6, 1.0); }, rng, 0.06f);
            break;
        default:  // cash: coins falling into a pile
            for (int i = 0; i < 9; ++i)
                Bell(b, 0.03 + 0.35 * rng.Uniform() * rng.Uniform(), rng.Range(2200.0f, 3800.0f), 0.25,
                     rng.Range(0.1f, 0.25f));
            break;
    }
    b.Normalize(0.6f);
    return b;
}

Buffer Popup(int kind) {
    Rng rng(110 + kind);
    Buffer b(kPopupSeconds[static_cast<size_t>(kind)], kFxRate);
    switch (kind) {
        case 0:  // a panel swooshing in, with a chime
            Noise(
                b, 0.0, 0.25, Band::Pass, 500.0, 3000.0, 1.5,
                [](double u) { return Swell(u, 0.5, 0.4, 1.0); }, rng, 0.5f);
            Bell(b, 0.2, MidiHz(88), 0.5, 0.35f);
            break;
        case 1:  // a bubble pop
            Blip(b, 0.0, 320.0, 0.12, 0.8f, 950.0);
            Bell(b, 0.08, MidiHz(96), 0.25, 0.12f);
            break;
        default:  // a notice: two chimes
            Bell(b, 0.0, MidiHz(79), 0.5, 0.4f);
            Bell(b, 0.14, MidiHz(86), 0.55, 0.4f);
            break;
    }
    b.Normalize(0.6f);
    return b;
}

Buffer SliderTick() {
    Rng rng(120);
    Buffer b(0.04, kFxRate);
    Noise(b, 0.0, 0.004, Band::High, 3000.0, 3000.0, 0.7, Lin, rng, 0.6f);
    Osc o;
    b.Add(0.0, 0.03, [&](double s) { return 0.4f * Decay(s, 0.004) * o.Sine(2600.0, b.rate); });
    b.Normalize(0.5f);
    return b;
}

Buffer Swipe() {
    Rng rng(121);
    Buffer b(0.4, kFxRate);
    Noise(
        b, 0.0, 0.35, Band::Pass, 600.0, 2400.0, 1.2, [](double u) { return Swell(u, 0.4, 0.5, 1.0); }, rng,
        1.0f);
    b.Normalize(0.5f);
    return b;
}

Buffer TypingLoop() {
    Rng rng(122);
    const double loop = kTypingLoop;
    Buffer b(loop, kFxRate);
    // Key presses at a brisk, uneven pace; none rings over the loop point.
    for (double t = 0.01; t < loop - 0.06; t += 0.06 + 0.07 * rng.Uniform()) {
        const bool space = rng.Uniform() < 0.12;
        const float level = rng.Range(0.5f, 1.0f);
        Noise(
            b, t, 0.015, Band::Pass, space ? 1200.0 : 2600.0 + 900.0 * rng.Uniform(), 1800.0, 3.0,
            [](double u) { return Decay(u, 0.25); }, rng, level);
        Thud(b, t, space ? 150.0 : 220.0, 150.0, 0.008, level * 0.4f);
        MetalClick(b, t + 0.025, 3800.0, level * 0.08f, rng);  // the key coming back up
    }
    b.Normalize(0.5f);
    return b;
}

}  // namespace

void AddInterfaceSounds(std::vector<Recipe>& out) {
    for (int i = 0; i < 6; ++i)
        out.push_back(Effect("ui_click_" + std::to_string(i), kClickSeconds[static_cast<size_t>(i)],
                             [i] { return Click(i); }));
    for (int i = 0; i < 3; ++i)
        out.push_back(Effect("popup_" + std::to_string(i), kPopupSeconds[static_cast<size_t>(i)],
                             [i] { return Popup(i); }));
    out.push_back(Effect("slider_tick", 0.04, SliderTick));
    out.push_back(Effect("swipe", 0.4, Swipe));
    out.push_back(Effect("typing_loop", kTypingLoop, TypingLoop, true));
}

}  // namespace scenes::sounds
