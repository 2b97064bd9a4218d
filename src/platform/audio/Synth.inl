#pragma once
// Template parts of Synth.h.

#include <algorithm>

namespace engine::synth {

template <class Pitch, class Level>
void Call(Buffer& buffer, double start, double duration, const VoiceShape& shape, Pitch pitch, Level level,
          Rng& rng, float amp) {
    Biquad f[3];
    const int rate = buffer.rate;
    for (int k = 0; k < 3; ++k) f[k].BandPass(shape.formant[k], shape.q[k], rate);
    Osc source, pure;
    Osc sub(0.25);
    Osc vibrato;
    SmoothNoise wander(6.0, rate);
    SmoothNoise roughness(35.0, rate);
    const size_t a = buffer.Index(start);
    const size_t n = std::min(buffer.size(), buffer.Index(start + duration)) - std::min(buffer.size(), a);
    for (size_t i = 0; i < n; ++i) {
        const double u = duration > 0.0 ? static_cast<double>(i) / (duration * rate) : 0.0;
        double f0 = pitch(u);
        f0 *= 1.0 + shape.jitter * wander(rng);
        if (shape.vibratoDepth > 0.0) f0 *= 1.0 + shape.vibratoDepth * vibrato.Sine(shape.vibratoHz, rate);
        float src = source.Saw(f0, rate);
        if (shape.purity > 0.0f) src += (pure.Sine(f0, rate) * 1.5f - src) * shape.purity;
        if (shape.subharmonic > 0.0f) src += shape.subharmonic * sub.Square(f0 * 0.5, rate, 0.3);
        if (shape.rough > 0.0f) src *= std::max(0.0f, 1.0f - shape.rough * 0.45f * (1.0f + roughness(rng)));
        src = src * (1.0f - shape.breath) + rng.Signed() * shape.breath * 2.0f;
        float out = 0.0f;
        for (int k = 0; k < 3; ++k) out += shape.gain[k] * f[k](src);
        buffer.data[a + i] += amp * static_cast<float>(level(u)) * out;
    }
}

}  // namespace engine::synth
