#pragma once
// A small sound-synthesis kit for the sound bank: oscillators, noise, filters, envelopes, a
// plucked string, a formant voice for animal calls, a room reverb, and buffers that turn into
// clips. Everything is deterministic for a given seed.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine::synth {

inline constexpr double kTau = 6.283185307179586;

// xorshift64*: cheap, seedable noise.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint32_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
    }
    float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float Signed() { return Uniform() * 2.0f - 1.0f; }                                  // [-1, 1)
    float Range(float a, float b) { return a + (b - a) * Uniform(); }

  private:
    uint64_t state_;
};

// Second-order filter (RBJ cookbook forms). Coefficients may be changed while running.
class Biquad {
  public:
    void LowPass(double freq, double q, int rate);
    void HighPass(double freq, double q, int rate);
    void BandPass(double freq, double q, int rate);  // 0 dB at the centre
    void Peak(double freq, double q, double gainDb, int rate);
    float operator()(float x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }

  private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// One-pole smoothing low-pass.
class OnePole {
  public:
    void LowPass(double freq, int rate) { a_ = static_cast<float>(1.0 - std::exp(-kTau * freq / rate)); }
    float operator()(float x) { return z_ += a_ * (x - z_); }

  private:
    float a_ = 1.0f, z_ = 0.0f;
};

// Noise low-passed at a rate, scaled to unit spread: slow random wander.
class SmoothNoise {
  public:
    SmoothNoise(double freq, int rate) {
        lp_.LowPass(freq, rate);
        const double a = 1.0 - std::exp(-kTau * freq / rate);
        scale_ = static_cast<float>(1.0 / std::sqrt(a / (2.0 - a) / 3.0));
    }
    float operator()(Rng& rng) { return lp_(rng.Signed()) * scale_; }

  private:
    OnePole lp_;
    float scale_ = 1.0f;
};

// A phase-accumulating oscillator; the frequency may change every sample.
class Osc {
  public:
    explicit Osc(double phase = 0.0) : phase_(phase) {}
    float Sine(double freq, int rate);
    float Saw(double freq, int rate);  // band-limited (polyBLEP)
    float Square(double freq, int rate, double width = 0.5);
    float Triangle(double freq, int rate);
    double phase() const { return phase_; }

  private:
    void Step(double freq, int rate) {
        phase_ += freq / rate;
        phase_ -= std::floor(phase_);
    }
    double phase_;
    float triState_ = 0.0f;
};

// Envelope shapes (t in seconds from the start of the sound).
inline float Decay(double t, double tau) {
    return t < 0.0 ? 0.0f : static_cast<float>(std::exp(-t / tau));
}
// Linear rise over `attack`, then exponential decay with time constant `tau`.
inline float AttackDecay(double t, double attack, double tau) {
    if (t < 0.0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / tau));
}
// Rise over `attack`, hold, fall over `release` to end at `length`.
float Swell(double t, double attack, double release, double length);
inline float SoftClip(float x) {
    return std::tanh(x);
}
inline double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
// Exponential glide from a to b as u goes 0 .. 1.
inline double Glide(double a, double b, double u) {
    return a * std::pow(b / a, std::clamp(u, 0.0, 1.0));
}

// The frames in `seconds` at `rate` (how a Buffer sizes itself and places times in itself).
inline size_t Frames(double seconds, int rate) {
    return static_cast<size_t>(std::max(0.0, seconds) * rate);
}

// Mono samples at a rate, built up by mixing sounds in at times.
class Buffer {
  public:
    Buffer(double seconds, int rate) : rate(rate), data(Frames(seconds, rate), 0.0f) {}
    int rate;
    std::vector<float> data;

    size_t size() const { return data.size(); }
    double seconds() const { return static_cast<double>(data.size()) / rate; }
    size_t Index(double t) const { return Frames(t, rate); }
    // Adds `fn(t)` (t: seconds since `start`) for `duration` seconds from `start`.
    template <class F>
    void Add(double start, double duration, F&& fn) {
        const size_t a = Index(start);
        const size_t b = std::min(data.size(), Index(start + duration));
        for (size_t i = a; i < b; ++i) data[i] += fn(static_cast<double>(i - a) / rate);
    }
    // Replaces each sample by fn(sample, t).
    template <class F>
    void Process(F&& fn) {
        for (size_t i = 0; i < data.size(); ++i) data[i] = fn(data[i], static_cast<double>(i) / rate);
    }
    void Mix(const Buffer& other, double start, float gain);

    float Peak() const;
    void Normalize(float peak);  // scales so that the largest sample is `peak`
    void SoftLimit(float drive = 1.0f);
    void FadeIn(double seconds);
    void FadeOut(double seconds);
    // Makes the first `loopSeconds` loop without a seam: the sound past that point is faded into
    // the start. The buffer must be at least loopSeconds + fadeSeconds long. `repeating` when the
    // sound past the loop point repeats the start (music played on past its end): a linear fade
    // then keeps the level; otherwise an equal-power fade does.
    void MakeLoop(double loopSeconds, double fadeSeconds, bool repeating = false);
    // Cuts trailing near-silence (keeping `pad` seconds after the last sound above `floor`).
    void TrimTail(float floor = 1e-3f, double pad = 0.02);

    AudioClipPtr ToClip(std::string name) const;
};

// Schroeder room reverb mixed into the buffer (wet level, room size 0..1, damping 0..1).
void Reverb(Buffer& buffer, float wet, float room, float damping);
// A plucked string (Karplus-Strong) mixed in: decay in seconds to -60 dB, brightness 0..1.
void Pluck(Buffer& buffer, double start, double freq, double decay, float amp, float brightness, Rng& rng);
// A struck bell or chime: inharmonic partials with their own decays.
void Bell(Buffer& buffer, double start, double freq, double decay, float amp);

// A throat: a pitched source (with jitter and roughness) through three formant filters, plus
// breath noise through the same formants. Used for every animal call.
struct VoiceShape {
    double formant[3] = {500, 1500, 2500};  // Hz
    double q[3] = {5, 6, 8};
    float gain[3] = {1.0f, 0.5f, 0.25f};
    float breath = 0.1f;   // share of noise in the source
    float rough = 0.0f;    // 0..1: uneven, growled pulses
    float jitter = 0.01f;  // random pitch wander, fraction
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // fraction of the pitch
    float subharmonic = 0.0f;   // 0..1: a period-doubled growl
    float purity = 0.0f;        // 0 = buzzing (saw) .. 1 = a clear whistle (sine)
};
// Adds a call from `start` lasting `duration`; pitch(u) and level(u) take u = 0..1 over it.
template <class Pitch, class Level>
void Call(Buffer& buffer, double start, double duration, const VoiceShape& shape, Pitch pitch, Level level,
          Rng& rng, float amp = 1.0f);

}  // namespace engine::synth

#include "platform/audio/Synth.inl"
