/*
 * Mixes short synthetic hits into a buffer the caller owns, at a time given in seconds. Noise and
 * Thud are the two bases: BodyFall and Footfall are layered from them, and MetalClick adds
 * decaying sine partials to a noise burst. The random parts draw from the caller's generator, so
 * adding or reordering calls changes the sounds built after them. Levels are not limited here; the
 * recipes normalize the finished buffer.
 */
#include "scenes/sounds/SoundRecipes.h"

#include <algorithm>
#include <array>

namespace scenes::sounds {

using namespace engine::synth;

void Noise(Buffer& b, double t, double duration, Band band, double f0, double f1, double q,
           const std::function<float(double)>& level, Rng& rng, float amp) {
    Biquad filter;
    const size_t a = b.Index(t);
    // Both ends are clamped to the buffer: a burst running past the end is cut short, and one
    // starting past it gets n = 0 and writes nothing.
    const size_t n = std::min(b.size(), b.Index(t + duration)) - std::min(b.size(), a);
    for (size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / std::max<size_t>(1, n);
        // Retuning once per 32 samples, about 0.7 ms at 44100 Hz, is fine enough for a glide and
        // spares work per sample. Index 0 qualifies, so the filter is tuned before its first
        // sample.
        if (i % 32 == 0) {
            const double f = Glide(f0, f1, u);
            if (band == Band::Low)
                filter.LowPass(f, q, b.rate);
            else if (band == Band::High)
                filter.HighPass(f, q, b.rate);
            else
                filter.BandPass(f, q, b.rate);
        }
        b.data[a + i] += amp * level(u) * filter(rng.Signed());
    }
}

void MetalClick(Buffer& b, double t, double pitch, float amp, Rng& rng) {
    // The strike itself: a couple of milliseconds of bright noise.
    Noise(
        b, t, 0.004, Band::High, 2500.0, 2500.0, 0.7, [](double u) { return static_cast<float>(1.0 - u); },
        rng, amp);
    const std::array<double, 4> ratio = {1.0, 1.73, 2.91, 4.23};
    const std::array<double, 4> tau = {0.025, 0.016, 0.010, 0.006};
    const std::array<float, 4> level = {0.5f, 0.35f, 0.25f, 0.15f};
    for (size_t k = 0; k < ratio.size(); ++k) {
        const double f = pitch * ratio[k] * (1.0 + 0.02 * rng.Signed());
        // A partial close to half the sample rate is dropped, as above that it would fold back as
        // a false tone. At 44100 Hz the limit is 19845 Hz.
        if (f > b.rate * 0.45) continue;
        Osc o(rng.Uniform());
        b.Add(t, tau[k] * 7.0,
              [&](double s) { return amp * level[k] * Decay(s, tau[k]) * o.Sine(f, b.rate); });
    }
}

void Thud(Buffer& b, double t, double f0, double f1, double tau, float amp) {
    Osc o;
    b.Add(t, tau * 7.0, [&](double s) {
        // The glide reaches f1 after three time constants, but the knock lasts seven, so Glide
        // also receives positions up to about 2.3.
        const double f = Glide(f0, f1, s / (tau * 3.0));
        return amp * AttackDecay(s, 0.002, tau) * o.Sine(f, b.rate);
    });
}

void BodyFall(Buffer& b, double t, float amp, Rng& rng) {
    Thud(b, t, 85.0, 45.0, 0.09, amp);
    Noise(
        b, t, 0.18, Band::Low, 900.0, 400.0, 0.7, [](double u) { return Decay(u, 0.25); }, rng, amp * 0.8f);
    // Leaves and twigs crushed under it.
    for (int i = 0; i < 9; ++i) {
        const double at = t + 0.005 + 0.12 * rng.Uniform();
        Noise(
            b, at, 0.02, Band::Pass, 2500.0 + 2500.0 * rng.Uniform(), 2000.0, 1.5,
            [](double u) { return static_cast<float>(1.0 - u); }, rng, amp * 0.35f * rng.Range(0.4f, 1.0f));
    }
}

void Footfall(Buffer& b, double t, float weight, Rng& rng) {
    // Weight drives pitch, length and level together: 0.2 starts at 104 Hz with 6 grains below,
    // while 1.0 starts at 80 Hz, rings longer and gets 13 grains.
    Thud(b, t, 110.0 - 30.0 * weight, 60.0, 0.02 + 0.03 * weight, 0.25f + 0.6f * weight);
    // Heel then toe: two clusters of leaf crackle.
    const int grains = 5 + static_cast<int>(8 * weight);
    for (int i = 0; i < grains; ++i) {
        // Even grains start within the first 0.04 s and odd ones from 0.05 s on, which keeps heel
        // and toe apart.
        const double at = t + (i % 2 ? 0.05 : 0.0) + 0.04 * rng.Uniform();
        Noise(
            b, at, 0.012 + 0.02 * rng.Uniform(), Band::Pass, 1200.0 + 3500.0 * rng.Uniform(), 1500.0, 1.2,
            [](double u) { return static_cast<float>(1.0 - u); }, rng,
            (0.12f + 0.25f * weight) * rng.Range(0.4f, 1.0f));
    }
    Noise(
        b, t, 0.08, Band::Low, 700.0, 300.0, 0.7, [](double u) { return Decay(u, 0.3); }, rng,
        0.15f + 0.3f * weight);
}

}  // namespace scenes::sounds
