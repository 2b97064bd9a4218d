/*
 * Makes and shapes sampled sound in code: filters, oscillators, envelopes, buffer editing and
 * three ready-made effects. An oscillator yields one sample per call and then advances its phase,
 * and a filter carries its delay state from sample to sample, so both must be called once per
 * frame and in order. Their output is added into a Buffer, which is then levelled, faded, looped
 * or trimmed in place and finally turned into a mono clip. The reverb, string and bell work
 * directly on a Buffer and add to what it already holds.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>

namespace engine::synth {

// Dividing by a0 here lets the per-sample code do without it. The delay state is left alone, so a
// filter can be retuned in mid-sound without restarting.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::LowPass(double freq, double q, int rate) {
    // The cap at 0.49 of the rate keeps w below pi, where sin(w) is still positive; at 44100 Hz
    // nothing is tuned above 21609 Hz.
    const double w = kTau * std::min(freq, rate * 0.49) / rate, c = std::cos(w), al = std::sin(w) / (2.0 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}

void Biquad::HighPass(double freq, double q, int rate) {
    const double w = kTau * std::min(freq, rate * 0.49) / rate, c = std::cos(w), al = std::sin(w) / (2.0 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}

void Biquad::BandPass(double freq, double q, int rate) {
    const double w = kTau * std::min(freq, rate * 0.49) / rate, c = std::cos(w), al = std::sin(w) / (2.0 * q);
    Set(al, 0, -al, 1 + al, -2 * c, 1 - al);
}

void Biquad::Peak(double freq, double q, double gainDb, int rate) {
    // A is the square root of the amplitude gain, since it enters both numerator and denominator:
    // 12 dB gives A = 1.995 and a gain of A * A = 3.98 at the centre.
    const double A = std::pow(10.0, gainDb / 40.0);
    const double w = kTau * std::min(freq, rate * 0.49) / rate, c = std::cos(w), al = std::sin(w) / (2.0 * q);
    Set(1 + al * A, -2 * c, 1 - al * A, 1 + al / A, -2 * c, 1 - al / A);
}

namespace {
// Smooths the jump of a discontinuous wave over one sample on each side.
double PolyBlep(double t, double dt) {
    // `t` is the phase since the jump and `dt` the phase step of one sample. The correction runs
    // from -1 up to 0 just after the jump, and from 0 up to 1 just before it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

float Osc::Sine(double freq, int rate) {
    const float v = static_cast<float>(std::sin(kTau * phase_));
    Step(freq, rate);
    return v;
}

float Osc::Saw(double freq, int rate) {
    // The lower bound keeps PolyBlep from dividing by zero; the upper one keeps its two windows
    // from overlapping.
    const double dt = std::clamp(freq / rate, 1e-9, 0.5);
    const double v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
    Step(freq, rate);
    return static_cast<float>(v);
}

float Osc::Square(double freq, int rate, double width) {
    const double dt = std::clamp(freq / rate, 1e-9, 0.5);
    double v = phase_ < width ? 1.0 : -1.0;
    v += PolyBlep(phase_, dt);
    // Moves the falling edge to phase 0, where PolyBlep expects a jump: with width 0.25, phase
    // 0.30 becomes 0.05, just past the edge.
    double shifted = phase_ + 1.0 - width;
    shifted -= std::floor(shifted);
    v -= PolyBlep(shifted, dt);
    Step(freq, rate);
    return static_cast<float>(v);
}

float Osc::Triangle(double freq, int rate) {
    // A leaky integral of the square wave.
    const float sq = Square(freq, rate);
    // Half a cycle lasts rate / (2 * freq) samples, so this slope climbs by 2 in that time: 441 Hz
    // at 44100 Hz gives 50 steps of 0.04. The leak below drains away any constant offset.
    const float k = static_cast<float>(4.0 * freq / rate);
    triState_ = triState_ * 0.999f + sq * k;
    return triState_;
}

float Swell(double t, double attack, double release, double length) {
    if (t < 0.0 || t > length) return 0.0f;
    float v = 1.0f;
    if (attack > 0.0 && t < attack) v = static_cast<float>(t / attack);
    // Where attack and release overlap the lower ramp wins: at t = 0.6 of length 1, with both 0.8
    // long, the rise gives 0.75 and the fall 0.5, so the result is 0.5.
    if (release > 0.0 && t > length - release) v = std::min(v, static_cast<float>((length - t) / release));
    return v;
}

void Buffer::Mix(const Buffer& other, double start, float gain) {
    const size_t a = Index(start);
    for (size_t i = 0; i < other.size() && a + i < data.size(); ++i) data[a + i] += gain * other.data[i];
}

float Buffer::Peak() const {
    float p = 0.0f;
    for (float v : data) p = std::max(p, std::abs(v));
    return p;
}

void Buffer::Normalize(float peak) {
    const float p = Peak();
    // A silent or empty buffer has no peak to scale from and stays as it is.
    if (p <= 0.0f) return;
    const float k = peak / p;
    for (float& v : data) v *= k;
}

void Buffer::SoftLimit(float drive) {
    for (float& v : data) v = std::tanh(v * drive);
}

void Buffer::FadeIn(double seconds) {
    const size_t n = std::min(data.size(), Index(seconds));
    for (size_t i = 0; i < n; ++i) data[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Buffer::FadeOut(double seconds) {
    const size_t n = std::min(data.size(), Index(seconds));
    for (size_t i = 0; i < n; ++i) data[data.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Buffer::MakeLoop(double loopSeconds, double fadeSeconds, bool repeating) {
    const size_t loop = std::min(data.size(), Index(loopSeconds));
    // The fade can use only what lies past the loop point: a 1.2 s buffer looped at 1.0 s fades
    // over 0.2 s at most.
    const size_t fade = std::min(Index(fadeSeconds), data.size() - loop);
    for (size_t i = 0; i < fade; ++i) {
        const double w = static_cast<double>(i) / static_cast<double>(fade);
        const float in = repeating ? static_cast<float>(w) : static_cast<float>(std::sin(w * kTau / 4.0));
        const float out =
            repeating ? static_cast<float>(1.0 - w) : static_cast<float>(std::cos(w * kTau / 4.0));
        // At i = 0 the start is wholly data[loop], the sample that followed data[loop - 1], so the
        // jump back continues the wave.
        data[i] = data[i] * in + data[loop + i] * out;
    }
    data.resize(loop);
}

void Buffer::TrimTail(float floor, double pad) {
    size_t last = data.size();
    while (last > 0 && std::abs(data[last - 1]) < floor) --last;
    data.resize(std::min(data.size(), last + Index(pad)));
}

AudioClipPtr Buffer::ToClip(std::string name) const {
    return std::make_shared<AudioClip>(std::move(name), rate, 1, data);
}

void Reverb(Buffer& buffer, float wet, float room, float damping) {
    // Four parallel feedback combs and two allpasses (delays in ms, prime-ish so they do not beat).
    const std::array<double, 4> combMs = {29.7, 37.1, 41.1, 43.7};
    const std::array<double, 2> allpassMs = {5.0, 1.7};
    const double scale = 0.6 + 0.8 * std::clamp(room, 0.0f, 1.0f);
    // Stays at or below 0.95, so the combs always die away.
    const float feedback = 0.70f + 0.25f * std::clamp(room, 0.0f, 1.0f);
    std::vector<float> out(buffer.size(), 0.0f);
    for (double ms : combMs) {
        const size_t d = std::max<size_t>(1, static_cast<size_t>(ms * scale * buffer.rate / 1000.0));
        std::vector<float> line(d, 0.0f);
        float lp = 0.0f;
        size_t p = 0;
        for (size_t i = 0; i < buffer.size(); ++i) {
            const float y = line[p];
            // The low-pass sits inside the feedback path, so high frequencies lose more on each
            // pass round the comb.
            lp = y * (1.0f - damping) + lp * damping;
            line[p] = buffer.data[i] + lp * feedback;
            out[i] += y * 0.25f;
            p = (p + 1) % d;
        }
    }
    for (double ms : allpassMs) {
        const size_t d = std::max<size_t>(1, static_cast<size_t>(ms * buffer.rate / 1000.0));
        std::vector<float> line(d, 0.0f);
        size_t p = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            const float y = line[p];
            const float x = out[i];
            line[p] = x + y * 0.5f;
            out[i] = y - x * 0.5f;
            p = (p + 1) % d;
        }
    }
    // The dry sound keeps its full level, and the tail ends with the buffer, which does not grow.
    for (size_t i = 0; i < buffer.size(); ++i) buffer.data[i] += wet * out[i];
}

void Pluck(Buffer& buffer, double start, double freq, double decay, float amp, float brightness, Rng& rng) {
    const int rate = buffer.rate;
    // The delay line holds whole samples: 440 Hz at 44100 Hz gives 100.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(rate / freq));
    std::vector<float> line(period);
    // The pick: noise, softened for a darker string.
    OnePole soft;
    soft.LowPass(200.0 + 8000.0 * brightness, rate);
    for (auto& v : line) v = soft(rng.Signed());
    // Loss per pass through the loop so that the tone falls 60 dB in `decay` seconds.
    const double passes = decay * freq;
    // With a decay of 2 s at 440 Hz there are 880 passes, each keeping about 0.992 of the level.
    const float loss = static_cast<float>(std::pow(0.001, 1.0 / std::max(1.0, passes)));
    const size_t a = buffer.Index(start);
    const size_t n = std::min(buffer.size(), a + static_cast<size_t>(decay * rate));
    size_t p = 0;
    float prev = 0.0f;
    for (size_t i = a; i < n; ++i) {
        const float v = line[p];
        buffer.data[i] += amp * v;
        // Brightness 0 feeds back the plain average of two samples, which dulls the tone on each
        // pass; at 1 half of the unaveraged sample goes in, so the highs last longer.
        line[p] = loss * (0.5f * (v + prev) * (1.0f - brightness * 0.5f) + v * brightness * 0.5f);
        prev = v;
        p = (p + 1) % period;
    }
}

void Bell(Buffer& buffer, double start, double freq, double decay, float amp) {
    // Partials of a small bell (ratios measured on real ones are close to these), upper ones die faster.
    const std::array<double, 6> ratio = {0.5, 1.0, 1.19, 1.56, 2.0, 2.74};
    const std::array<float, 6> level = {0.35f, 1.0f, 0.45f, 0.35f, 0.25f, 0.15f};
    for (size_t k = 0; k < ratio.size(); ++k) {
        const double f = freq * ratio[k];
        // Partials close to or above half the sample rate are left out, as they would fold back as
        // false tones.
        if (f >= buffer.rate * 0.45) continue;
        // 6.9 is about ln(1000), which turns a -60 dB time into a time constant. The last partial
        // (k = 5) decays 7 times as fast as the first.
        const double tau = decay / (1.0 + 1.2 * k) / 6.9;  // -60 dB at decay for the hum partial
        Osc o(0.1 * k);
        buffer.Add(start, decay, [&](double t) {
            const float attack = static_cast<float>(std::min(1.0, t / 0.002));
            return amp * level[k] * attack * Decay(t, tau) * o.Sine(f, buffer.rate);
        });
    }
}

}  // namespace engine::synth
