// The rifle and its optics: shot, bolt, reload, dry click, the case falling, scope and thermal.

#include <algorithm>

#include "scenes/sounds/SoundRecipes.h"

namespace scenes::sounds {

using namespace engine::synth;

namespace {

float Lin(double u) {
    return static_cast<float>(1.0 - u);
}

// The bolt drawn back or pushed home: a short rasp of steel on steel.
void Slide(Buffer& b, double t, double duration, double f0, double f1, float amp, Rng& rng) {
    Noise(
        b, t, duration, Band::Pass, f0, f1, 2.5, [](double u) { return Swell(u, 0.2, 0.3, 1.0); }, rng, amp);
    // The rattle of the bolt in its guide.
    for (double s = 0.0; s < duration; s += 0.012 + 0.01 * rng.Uniform())
        Noise(b, t + s, 0.004, Band::High, 4000.0, 4000.0, 0.7, Lin, rng, amp * 0.5f * rng.Uniform());
}

Buffer Shot() {
    Rng rng(11);
    Buffer b(1.8, kFxRate);
    // The muzzle blast: a hard crack, the body of the report and the pressure boom under it.
    Noise(
        b, 0.0, 0.03, Band::High, 1800.0, 1200.0, 0.6, [](double u) { return Decay(u, 0.12); }, rng, 1.6f);
    Noise(
        b, 0.0, 0.25, Band::Pass, 1100.0, 500.0, 0.6, [](double u) { return Decay(u, 0.12); }, rng, 1.5f);
    Thud(b, 0.0, 120.0, 42.0, 0.11, 1.1f);
    // The tail: the report rolling away through the trees, darker as it goes.
    Noise(
        b, 0.01, 1.6, Band::Low, 1500.0, 250.0, 0.7, [](double u) { return Decay(u, 0.22); }, rng, 0.8f);
    // Echoes off the tree line and the far hillside.
    const double echoes[][2] = {{0.21, 0.28}, {0.43, 0.16}, {0.78, 0.08}};
    for (const auto& e : echoes)
        Noise(
            b, e[0], 0.35, Band::Low, 900.0, 300.0, 0.8, [](double u) { return AttackDecay(u, 0.05, 0.2); },
            rng, static_cast<float>(e[1]) * 2.0f);
    b.SoftLimit(1.3f);
    b.FadeOut(0.2);
    b.Normalize(0.95f);
    return b;
}

Buffer Bolt() {
    Rng rng(12);
    Buffer b(0.75, kFxRate);
    MetalClick(b, 0.02, 2100.0, 0.8f, rng);  // bolt handle up
    Slide(b, 0.06, 0.12, 2200.0, 3200.0, 0.35f, rng);
    MetalClick(b, 0.19, 1500.0, 1.0f, rng);  // stop at the back, the case flies
    Slide(b, 0.33, 0.10, 3000.0, 2000.0, 0.3f, rng);
    MetalClick(b, 0.44, 1250.0, 1.0f, rng);  // home
    Thud(b, 0.44, 260.0, 180.0, 0.02, 0.4f);
    MetalClick(b, 0.55, 2400.0, 0.6f, rng);  // handle down, locked
    b.Normalize(0.85f);
    return b;
}

Buffer Reload() {
    Rng rng(13);
    Buffer b(2.2, kFxRate);
    MetalClick(b, 0.03, 2100.0, 0.7f, rng);
    Slide(b, 0.07, 0.14, 2200.0, 3200.0, 0.35f, rng);
    MetalClick(b, 0.22, 1500.0, 0.9f, rng);
    // Rounds pressed into the magazine against its spring.
    for (double at : {0.6, 0.95, 1.3}) {
        MetalClick(b, at, 900.0, 0.6f, rng);
        Noise(b, at + 0.01, 0.08, Band::Pass, 3200.0, 2600.0, 6.0, Lin, rng, 0.12f);
        Thud(b, at, 300.0, 220.0, 0.015, 0.25f);
    }
    Slide(b, 1.6, 0.11, 3000.0, 2000.0, 0.3f, rng);
    MetalClick(b, 1.72, 1250.0, 1.0f, rng);
    Thud(b, 1.72, 260.0, 180.0, 0.02, 0.4f);
    MetalClick(b, 1.85, 2400.0, 0.6f, rng);
    b.Normalize(0.85f);
    return b;
}

Buffer DryClick() {
    Rng rng(14);
    Buffer b(0.15, kFxRate);
    MetalClick(b, 0.005, 3300.0, 0.7f, rng);  // the firing pin on an empty chamber: thin and small
    Thud(b, 0.005, 500.0, 400.0, 0.006, 0.15f);
    b.Normalize(0.6f);
    return b;
}

Buffer ShellDrop() {
    Rng rng(15);
    Buffer b(0.9, kFxRate);
    // A brass case bouncing on hard ground: each bounce quicker and quieter than the last.
    const double at[] = {0.0, 0.17, 0.28, 0.35, 0.39, 0.415};
    float level = 1.0f;
    for (double t : at) {
        const double detune = 1.0 + 0.04 * rng.Signed();
        const double partial[] = {3150.0, 4870.0, 6930.0, 9150.0};
        const double tau[] = {0.06, 0.04, 0.03, 0.02};
        for (int k = 0; k < 4; ++k) {
            Osc o(rng.Uniform());
            const double f = partial[k] * detune;
            b.Add(t, tau[k] * 7.0,
                  [&, k](double s) { return level * 0.3f * Decay(s, tau[k]) * o.Sine(f, b.rate); });
        }
        Noise(b, t, 0.003, Band::High, 5000.0, 5000.0, 0.7, Lin, rng, level * 0.5f);
        level *= 0.62f;
    }
    b.Normalize(0.7f);
    return b;
}

// The scope's zoom ring turning: a filtered whirr that rises (in) or falls (out), with a detent.
Buffer Scope(bool in) {
    Rng rng(in ? 16 : 17);
    Buffer b(0.45, kFxRate);
    const double f0 = in ? 700.0 : 2600.0, f1 = in ? 2600.0 : 700.0;
    Noise(
        b, 0.02, 0.3, Band::Pass, f0, f1, 3.0, [](double u) { return Swell(u, 0.3, 0.3, 1.0); }, rng, 0.5f);
    Osc whine;
    b.Add(0.02, 0.3, [&](double s) {
        const double f = Glide(in ? 180.0 : 260.0, in ? 260.0 : 180.0, s / 0.3);
        return 0.05f * Swell(s, 0.08, 0.1, 0.3) * whine.Saw(f, b.rate);
    });
    MetalClick(b, in ? 0.34 : 0.03, in ? 2600.0 : 2000.0, 0.5f, rng);
    b.Normalize(0.7f);
    return b;
}

// The thermal sight powering up (a rising electronic chirp and its bleep) or down.
Buffer Thermal(bool on) {
    Buffer b(on ? 0.65 : 0.55, kFxRate);
    Osc chirp, sub, hum;
    const double f0 = on ? 300.0 : 1800.0, f1 = on ? 1800.0 : 200.0;
    const double span = on ? 0.35 : 0.4;
    b.Add(0.0, span, [&](double s) {
        const double f = Glide(f0, f1, s / span);
        return Swell(s, 0.02, 0.08, span) *
               (0.5f * chirp.Sine(f, b.rate) + 0.12f * sub.Square(f * 0.25, b.rate));
    });
    b.Add(0.0, b.seconds(), [&](double s) {
        const float level = on ? Swell(s, 0.3, 0.2, b.seconds()) : Swell(s, 0.01, 0.45, b.seconds());
        return 0.08f * level * hum.Saw(120.0, b.rate);
    });
    if (on) {
        Osc bleep;
        b.Add(0.45, 0.08,
              [&](double s) { return 0.4f * Swell(s, 0.005, 0.02, 0.08) * bleep.Sine(2000.0, b.rate); });
    }
    b.Normalize(0.7f);
    return b;
}

Buffer WeaponSwitch() {
    Rng rng(18);
    Buffer b(0.6, kFxRate);
    // Sling and cloth, then the rifle settling in the hands.
    Noise(
        b, 0.0, 0.3, Band::Pass, 900.0, 1800.0, 1.0, [](double u) { return Swell(u, 0.3, 0.5, 1.0); }, rng,
        0.4f);
    MetalClick(b, 0.32, 1100.0, 0.6f, rng);
    Thud(b, 0.32, 200.0, 140.0, 0.03, 0.4f);
    b.Normalize(0.7f);
    return b;
}

Buffer BulletWhoosh() {
    Rng rng(19);
    Buffer b(0.9, kFxRate);
    // Passing by: pitch falls as it goes (Doppler), loudest as it passes.
    Noise(
        b, 0.0, 0.85, Band::Pass, 3500.0, 700.0, 2.0, [](double u) { return Swell(u, 0.45, 0.5, 1.0); }, rng,
        0.8f);
    Osc whistle;
    b.Add(0.0, 0.85, [&](double s) {
        const double f = Glide(1500.0, 650.0, s / 0.85);
        return 0.15f * Swell(s, 0.35, 0.4, 0.85) * whistle.Sine(f, b.rate);
    });
    b.Normalize(0.8f);
    return b;
}

Buffer BulletHit() {
    Rng rng(20);
    Buffer b(0.5, kFxRate);
    Thud(b, 0.0, 140.0, 60.0, 0.06, 1.0f);
    Noise(
        b, 0.0, 0.12, Band::Low, 2500.0, 600.0, 0.7, [](double u) { return Decay(u, 0.2); }, rng, 0.9f);
    Noise(
        b, 0.01, 0.2, Band::Pass, 700.0, 400.0, 1.5, [](double u) { return Decay(u, 0.3); }, rng, 0.6f);
    b.SoftLimit(1.2f);
    b.Normalize(0.9f);
    return b;
}

}  // namespace

void AddWeaponSounds(std::vector<Recipe>& out) {
    out.push_back(Effect("rifle_shot", 1.8, Shot));
    out.push_back(Effect("rifle_bolt", 0.75, Bolt));
    out.push_back(Effect("rifle_reload", 2.2, Reload));
    out.push_back(Effect("dry_click", 0.15, DryClick));
    out.push_back(Effect("shell_drop", 0.9, ShellDrop));
    out.push_back(Effect("scope_in", 0.45, [] { return Scope(true); }));
    out.push_back(Effect("scope_out", 0.45, [] { return Scope(false); }));
    out.push_back(Effect("thermal_on", 0.65, [] { return Thermal(true); }));
    out.push_back(Effect("thermal_off", 0.55, [] { return Thermal(false); }));
    out.push_back(Effect("weapon_switch", 0.6, WeaponSwitch));
    out.push_back(Effect("bullet_whoosh", 0.9, BulletWhoosh));
    out.push_back(Effect("bullet_hit", 0.5, BulletHit));
}

}  // namespace scenes::sounds
