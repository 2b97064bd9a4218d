// Music and ambience loops: the menu theme, one bed per environment (forest birds and wind,
// mountain gale and chimes, savanna insects, drums and kalimba, swamp frogs and crickets) and
// the tension loop of a mission's final moments. Patterns are played on past the loop point and
// faded back into the start, so every loop is seamless.

#include <algorithm>
#include <array>
#include <cmath>

#include "scenes/sounds/SoundRecipes.h"

namespace scenes::sounds {

using namespace engine::synth;

namespace {

// A soft, slowly swelling chord tone: two detuned saws through a gentle low-pass.
void Pad(Buffer& b, double t, double duration, double freq, float amp, double cutoff = 1100.0) {
    // The second saw gets its own oscillator and a different constructor argument. Oscillators and
    // filter are made afresh for each note, because they carry state from sample to sample.
    Osc a, c(0.37);
    Biquad lp;
    lp.LowPass(cutoff, 0.7, b.rate);
    b.Add(t, duration, [&](double s) {
        // The 0.4% detune makes the pair beat slowly: at MIDI 57 (220 Hz) the saws differ by 0.88
        // Hz, a little under one beat a second. Halving the sum keeps the two no louder than one
        // saw.
        const float v = 0.5f * (a.Saw(freq, b.rate) + c.Saw(freq * 1.004, b.rate));
        // The caps serve long notes and the fractions short ones: a 4.6 s pad fades in over 0.6 s
        // and out over 0.8 s, a 1 s pad over 0.3 s and 0.4 s. Together they take at most 70% of
        // the note, so the fades cannot overlap.
        return amp * Swell(s, std::min(0.6, duration * 0.3), std::min(0.8, duration * 0.4), duration) * lp(v);
    });
}

// A sine carries the note; a quieter saw adds overtones, which the 420 Hz low-pass then dulls. The
// decay scales with the length, so short notes die faster.
void Bass(Buffer& b, double t, double duration, double freq, float amp) {
    Osc s1, s2;
    Biquad lp;
    lp.LowPass(420.0, 0.8, b.rate);
    b.Add(t, duration, [&](double s) {
        const float v = s1.Sine(freq, b.rate) + 0.3f * s2.Saw(freq, b.rate);
        return amp * AttackDecay(s, 0.01, duration * 0.6) * lp(v);
    });
}

void Kick(Buffer& b, double t, float amp) {
    Thud(b, t, 130.0, 48.0, 0.09, amp);
}

void Shaker(Buffer& b, double t, float amp, Rng& rng) {
    // The envelope runs on the fraction of the burst, not on seconds: an attack of 0.2 in 0.05 s
    // is 10 ms.
    Noise(
        b, t, 0.05, Band::High, 6000.0, 7000.0, 0.7, [](double u) { return AttackDecay(u, 0.2, 0.25); }, rng,
        amp);
}

void Tom(Buffer& b, double t, double freq, float amp, Rng& rng) {
    // Drum and skin noise fall by the same quarter, so they stay in tune at any pitch: a 100 Hz
    // tom drops to 75 Hz while its noise band moves from 400 to 300 Hz.
    Thud(b, t, freq, freq * 0.75, 0.12, amp);
    Noise(
        b, t, 0.04, Band::Pass, freq * 4.0, freq * 3.0, 1.5, [](double u) { return Decay(u, 0.2); }, rng,
        amp * 0.3f);
}

// A songbird's phrase: a few quick chirps, each a sweep (some with a trill).
void Bird(Buffer& b, double t, float amp, Rng& rng) {
    const int chirps = 3 + static_cast<int>(rng.Uniform() * 4);
    const double base = rng.Range(2400.0f, 4200.0f);
    const bool falling = rng.Uniform() < 0.5f;
    // The rate is drawn only when there is a trill, so the number of draws varies. An added,
    // removed or reordered draw shifts everything taken from the shared generator afterwards.
    const double trill = rng.Uniform() < 0.4f ? rng.Range(25.0f, 45.0f) : 0.0;
    double at = t;
    for (int i = 0; i < chirps; ++i) {
        const double len = rng.Range(0.04f, 0.09f);
        // With a base of 3000 Hz, a falling chirp sweeps from 3750 to 2550 Hz and a rising one
        // from 2550 to 3900 Hz.
        const double f0 = base * (falling ? 1.25 : 0.85), f1 = base * (falling ? 0.85 : 1.3);
        Osc o, am;
        b.Add(at, len, [&](double s) {
            float v = o.Sine(Glide(f0, f1, s / len), b.rate);
            if (trill > 0.0) v *= 0.6f + 0.4f * am.Sine(trill, b.rate);
            return amp * Swell(s, len * 0.2, len * 0.5, len) * v;
        });
        // Six chirps at their longest, with five gaps, take 6 * 0.09 + 5 * 0.08 = 0.94 s. Forest
        // relies on this: a phrase starting at 17 s still ends inside its 18 s buffer.
        at += len + rng.Range(0.02f, 0.08f);
    }
}

void Croak(Buffer& b, double t, double f0, double duration, float amp, Rng& rng) {
    VoiceShape s;
    s.formant[0] = 550;
    s.formant[1] = 1200;
    s.formant[2] = 2400;
    s.breath = 0.1f;
    s.rough = 0.6f;
    s.jitter = 0.04f;
    s.subharmonic = 0.3f;
    // A frog's call is a quick train of pulses.
    Call(
        b, t, duration, s, [=](double u) { return f0 * (1.0 + 0.1 * u); },
        [=](double u) {
            // u * duration is the time in seconds, so the rate stays at 16 pulses a second
            // whatever the length. A 0.45 s croak has about seven, each open for some 34 ms and
            // then held at a tenth of its level.
            const double pulse = std::fmod(u * duration * 16.0, 1.0);
            return Swell(u, 0.05, 0.2, 1.0) * (pulse < 0.55 ? 1.0 : 0.1);
        },
        rng, amp);
}

// The length of each loop.
constexpr double kMenuBeat = 60.0 / 90.0;
constexpr int kMenuBars = 8;
// 8 bars of 4 beats at 90 beats a minute: 21.33 s. Both the maker and AddMusic read these
// constants, which keeps the made and the stated length equal.
constexpr double kMenuLoop = kMenuBars * 4 * kMenuBeat;
constexpr double kForestLoop = 16.0;
constexpr double kSnowyMountainsLoop = 20.0;
constexpr double kSavannaBeat = 0.5;
constexpr int kSavannaBars = 8;
constexpr double kSavannaLoop = kSavannaBars * 4 * kSavannaBeat;
constexpr double kSwampLoop = 18.0;
constexpr double kTensionBeat = 60.0 / 75.0;
constexpr double kTensionLoop = 10 * kTensionBeat;

Buffer Menu() {
    Rng rng(401);
    const double beat = kMenuBeat;
    const int bars = kMenuBars;
    const double loop = kMenuLoop;
    // The extra 2.5 s is the tail that MakeLoop blends back into the start; it has to cover the
    // 2.0 s fade. The other pieces keep the same margin.
    Buffer b(loop + 2.5, kMusicRate);
    const std::array<std::array<int, 3>, 4> chords = {
        {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}}};
    const int melody[8][4] = {{81, 84, 88, 86}, {84, 81, 79, 76}, {79, 81, 84, 81}, {83, 79, 74, 79},
                              {81, 84, 88, 91}, {89, 88, 84, 81}, {84, 86, 88, 84}, {86, 83, 79, 83}};
    // Played one bar past the loop so that the fade back has the start to blend with.
    for (int bar = 0; bar <= bars; ++bar) {
        // The extra bar 8 wraps to 0, so the tail has the sparse opening without kick, shaker or
        // bells, as the start it is blended into does.
        const int i = bar % bars;
        const auto& ch = chords[i % 4];
        const double t0 = bar * 4 * beat;
        // The extra 0.3 s lets a chord's fade-out overlap the next one's fade-in, so there is no
        // dip at the bar line.
        for (int n : ch) Pad(b, t0, 4 * beat + 0.3, MidiHz(n), 0.09f);
        for (int k = 0; k < 8; ++k)
            Pluck(b, t0 + k * beat / 2, MidiHz(ch[std::array<int, 8>{0, 1, 2, 1, 0, 1, 2, 1}[k]] + 12), 1.2,
                  0.3f, 0.5f, rng);
        // The bass takes the chord's lowest listed note, which need not be its root: the third
        // chord is G C E, so it plays G. The three notes last 2, 1.5 and 0.5 beats and fill the
        // bar.
        Bass(b, t0, 2 * beat, MidiHz(ch[0] - 12), 0.22f);
        Bass(b, t0 + 2 * beat, 1.5 * beat, MidiHz(ch[0] - 12), 0.2f);
        Bass(b, t0 + 3.5 * beat, 0.5 * beat, MidiHz(ch[0] - 12), 0.16f);
        if (i >= 2) {
            Kick(b, t0, 0.5f);
            Kick(b, t0 + 2 * beat, 0.45f);
        }
        if (i >= 4) {
            for (int k = 0; k < 4; ++k) Bell(b, t0 + k * beat, MidiHz(melody[i][k]), 1.4, 0.12f);
            // The half step puts each shaker midway between two plucks, about 0.17 s after the
            // first.
            for (int k = 0; k < 8; ++k) Shaker(b, t0 + (k + 0.5) * beat / 2, 0.05f, rng);
        }
    }
    // Reverb comes before MakeLoop so that its ringing past the loop point is folded into the
    // start too. Normalize comes last, since the blend and the limiter both change the peak.
    Reverb(b, 0.25f, 0.7f, 0.5f);
    b.MakeLoop(loop, 2.0, true);
    b.SoftLimit(1.0f);
    b.Normalize(0.6f);
    return b;
}

Buffer Forest() {
    Rng rng(402);
    const double loop = kForestLoop;
    Buffer b(loop + 2.0, kMusicRate);
    // Wind in the canopy.
    SmoothNoise gust(0.15, b.rate);
    Noise(
        b, 0.0, b.seconds(), Band::Low, 450.0, 450.0, 0.7, [](double) { return 1.0f; }, rng, 0.12f);
    // This scales all that is in the buffer so far, so it must stay ahead of the pads and birds,
    // or they would gust as well. The clamp keeps the factor between 0.4 and 1.0.
    b.Process([&](float v, double) { return v * (0.7f + 0.3f * std::clamp(gust(rng), -1.0f, 1.0f)); });
    // A calm pad: D, G, B minor, A.
    const std::array<std::array<int, 3>, 4> chords = {
        {{50, 54, 57}, {55, 59, 62}, {47, 50, 54}, {45, 49, 52}}};
    // Four chords of 4 s fill the 16 s loop; the fifth pass is the first chord again, for the
    // tail.
    for (int k = 0; k < 5; ++k)
        for (int n : chords[k % 4]) Pad(b, k * 4.0 - 0.3, 4.6, MidiHz(n), 0.05f, 700.0);
    for (int i = 0; i < 12; ++i)
        Bird(b, rng.Range(0.0f, static_cast<float>(loop + 1.0)), rng.Range(0.08f, 0.2f), rng);
    // A woodpecker somewhere off.
    for (int k = 0; k < 10; ++k)
        Noise(
            b, 9.3 + k / 17.0, 0.02, Band::Pass, 1100.0, 900.0, 3.0, [](double u) { return Decay(u, 0.2); },
            rng, 0.25f * (1.0f - k / 14.0f));
    Reverb(b, 0.2f, 0.6f, 0.5f);
    b.MakeLoop(loop, 1.5);
    b.Normalize(0.55f);
    return b;
}

Buffer SnowyMountains() {
    Rng rng(403);
    const double loop = kSnowyMountainsLoop;
    Buffer b(loop + 3.0, kMusicRate);
    // The gale: two bands of noise whose pitch wanders up and down.
    for (int layer = 0; layer < 2; ++layer) {
        Biquad bp;
        Osc lfo(layer * 0.4);
        const double lo = layer ? 150.0 : 320.0, hi = layer ? 420.0 : 950.0;
        const float amp = layer ? 0.35f : 0.25f;
        b.Add(0.0, b.seconds(), [&](double s) {
            const double m = 0.5 + 0.5 * lfo.Sine(layer ? 0.07 : 0.11, b.rate);
            // The filter is retuned on every 32nd sample only, which is ample for so slow a sweep.
            // The test holds at s = 0, so the band is set before the first output.
            if ((static_cast<size_t>(s * b.rate) & 31) == 0) bp.BandPass(lo + (hi - lo) * m, 5.0, b.rate);
            // Loudness follows pitch: the wind is at 0.4 of its level at the bottom of the sweep
            // and at full level at the top.
            return amp * static_cast<float>(0.4 + 0.6 * m) * bp(rng.Signed());
        });
    }
    Pad(b, 0.0, b.seconds(), MidiHz(40), 0.06f, 500.0);
    Pad(b, 0.0, b.seconds(), MidiHz(47), 0.045f, 500.0);
    // Cold chimes on the E minor pentatonic.
    const int scale[] = {76, 79, 81, 83, 86, 88};
    for (int i = 0; i < 9; ++i)
        Bell(b, rng.Range(0.0f, static_cast<float>(loop + 1.0)), MidiHz(scale[rng.Next() % 6]), 3.0, 0.14f);
    Reverb(b, 0.35f, 0.9f, 0.3f);
    b.MakeLoop(loop, 2.5);
    b.Normalize(0.55f);
    return b;
}

Buffer Savanna() {
    Rng rng(404);
    const double beat = kSavannaBeat;
    const int bars = kSavannaBars;
    const double loop = kSavannaLoop;
    Buffer b(loop + 2.0, kMusicRate);
    // Cicadas: a shrill, buzzing band of noise that swells and fades.
    {
        Biquad bp;
        bp.BandPass(5200.0, 6.0, b.rate);
        Osc buzz, swell;
        b.Add(0.0, b.seconds(), [&](double) {
            const float am = 0.5f + 0.5f * buzz.Sine(55.0, b.rate);
            // One swell cycle lasts exactly one loop, so the level at the loop point equals the
            // level at the start.
            const float level = 0.6f + 0.4f * swell.Sine(1.0 / loop, b.rate);
            return 0.25f * am * level * bp(rng.Signed());
        });
    }
    const std::array<std::array<int, 3>, 4> chords = {
        {{53, 57, 60}, {48, 52, 55}, {55, 59, 62}, {48, 52, 55}}};
    const int scale[] = {72, 74, 76, 79, 81, 84};
    for (int bar = 0; bar <= bars; ++bar) {
        // Wrapping bar 8 to 0 also brings back the kalimba seed 500, so the tail plays the very
        // notes of the first bar, although the shared generator has moved on.
        const int i = bar % bars;
        const double t0 = bar * 4 * beat;
        // Each chord is held for two bars, so four chords span the eight bars.
        if (i % 2 == 0)
            for (int n : chords[(i / 2) % 4]) Pad(b, t0, 8 * beat + 0.2, MidiHz(n), 0.05f, 900.0);
        Tom(b, t0, 100.0, 0.6f, rng);
        Tom(b, t0 + 1.5 * beat, 100.0, 0.45f, rng);
        Tom(b, t0 + 2 * beat, 180.0, 0.4f, rng);
        Tom(b, t0 + 3.5 * beat, 160.0, 0.3f, rng);
        for (int k = 0; k < 8; ++k) Shaker(b, t0 + k * beat / 2, k % 2 ? 0.04f : 0.06f, rng);
        // Kalimba: the same melody every loop (seeded per bar).
        Rng melody(500 + i);
        for (int k = 0; k < 8; ++k)
            if (melody.Uniform() < 0.6f)
                Pluck(b, t0 + k * beat / 2, MidiHz(scale[melody.Next() % 6]), 0.8, 0.22f, 0.25f, melody);
    }
    Reverb(b, 0.15f, 0.5f, 0.5f);
    b.MakeLoop(loop, 1.5, true);
    b.SoftLimit(1.0f);
    b.Normalize(0.6f);
    return b;
}

Buffer Swamp() {
    Rng rng(405);
    const double loop = kSwampLoop;
    Buffer b(loop + 2.0, kMusicRate);
    // A murky drone under everything.
    {
        Osc saw, wobble;
        Biquad lp;
        lp.LowPass(180.0, 1.2, b.rate);
        b.Add(0.0, b.seconds(), [&](double) {
            return 0.3f * (0.7f + 0.3f * wobble.Sine(0.2, b.rate)) * lp(saw.Saw(55.0, b.rate));
        });
    }
    for (int n : {45, 52, 57}) Pad(b, 0.0, b.seconds(), MidiHz(n), 0.03f, 600.0);
    for (int i = 0; i < 8; ++i)
        Croak(b, rng.Range(0.0f, static_cast<float>(loop + 0.5)), rng.Range(200.0f, 290.0f), 0.45, 0.35f,
              rng);
    for (int i = 0; i < 3; ++i) Croak(b, rng.Range(0.0f, static_cast<float>(loop)), 90.0, 0.6, 0.5f, rng);
    // Crickets: little chirp triplets, all night long.
    for (double t = 0.0; t < b.seconds() - 0.1; t += 0.55) {
        // A triplet ends 2 * 0.035 + 0.018 = 0.088 s after t, within the 0.1 s the outer loop
        // leaves free at the end.
        for (int k = 0; k < 3; ++k) {
            Osc o;
            b.Add(t + k * 0.035, 0.018,
                  [&](double s) { return 0.05f * Swell(s, 0.003, 0.008, 0.018) * o.Sine(4600.0, b.rate); });
        }
    }
    // Drips into still water.
    for (int i = 0; i < 6; ++i) {
        Osc o;
        const double at = rng.Range(0.0f, static_cast<float>(loop));
        b.Add(at, 0.05, [&](double s) {
            return 0.15f * Decay(s, 0.015) * o.Sine(Glide(900.0, 1700.0, s / 0.04), b.rate);
        });
    }
    Reverb(b, 0.25f, 0.8f, 0.4f);
    b.MakeLoop(loop, 1.5);
    b.Normalize(0.55f);
    return b;
}

Buffer Tension() {
    Rng rng(406);
    const double beat = kTensionBeat;
    const double loop = kTensionLoop;
    Buffer b(loop + 2.0, kMusicRate);
    // A heartbeat, a dissonant low string cluster with a tremolo, and a thin high tone.
    for (double t = 0.0; t < b.seconds(); t += beat) {
        // The loop is ten whole beats, 8 s, so the beat played at the loop point falls on the
        // first one when the tail is blended in.
        Thud(b, t, 62.0, 40.0, 0.06, 0.9f);
        Thud(b, t + 0.2, 58.0, 40.0, 0.05, 0.6f);
    }
    // E and F lie a semitone apart, 82.4 and 87.3 Hz, and their rough beating makes the unease; B
    // is added above.
    for (int n : {40, 41, 47}) {
        Osc o, trem;
        Biquad lp;
        lp.LowPass(520.0, 0.7, b.rate);
        b.Add(0.0, b.seconds(), [&](double) {
            // Six tremolos a second make 48 whole cycles in the 8 s loop, and the vibrato below
            // makes 40, so both meet the start in step.
            return 0.12f * (0.7f + 0.3f * trem.Sine(6.0, b.rate)) * lp(o.Saw(MidiHz(n), b.rate));
        });
    }
    Osc high, vib;
    b.Add(0.0, b.seconds(), [&](double) {
        return 0.03f * high.Sine(MidiHz(88) * (1.0 + 0.004 * vib.Sine(5.0, b.rate)), b.rate);
    });
    Reverb(b, 0.2f, 0.7f, 0.5f);
    b.MakeLoop(loop, 1.5, true);
    b.Normalize(0.6f);
    return b;
}

}  // namespace

void AddMusic(std::vector<Recipe>& out) {
    out.push_back(Music("music_menu", kMenuLoop, Menu));
    out.push_back(Music("music_forest", kForestLoop, Forest));
    out.push_back(Music("music_snowy_mountains", kSnowyMountainsLoop, SnowyMountains));
    out.push_back(Music("music_savanna", kSavannaLoop, Savanna));
    out.push_back(Music("music_swamp", kSwampLoop, Swamp));
    // Without the music_ prefix, PrefetchGameSounds queues this loop among the effects, ahead of
    // the environment beds.
    out.push_back(Music("tension_loop", kTensionLoop, Tension));
}

}  // namespace scenes::sounds
