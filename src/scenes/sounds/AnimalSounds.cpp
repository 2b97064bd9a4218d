// Calls and deaths of the hunted animals. Each kind has a throat (VoiceShape: formants, breath,
// growl) and a phrase: a stag's roar, a bear's growl, a fox's barks, a boar's grunts, a lion's
// roar and grunts, an elephant's trumpet, a rhino's snorts, a zebra's barking, a dinosaur's
// roar and a wolf's howl. Deaths fall in pitch and end with the body hitting the ground.

#include <cmath>
#include <string>

#include "scenes/sounds/SoundRecipes.h"

namespace scenes::sounds {

using namespace engine::synth;

namespace {

VoiceShape Shape(double f1, double f2, double f3, float breath, float rough, float jitter, float sub = 0.0f) {
    VoiceShape s;
    s.formant[0] = f1;
    s.formant[1] = f2;
    s.formant[2] = f3;
    s.breath = breath;
    s.rough = rough;
    s.jitter = jitter;
    s.subharmonic = sub;
    return s;
}

// Pitch that passes through (0, a), (peakAt, b) and (1, c) on exponential glides.
auto Contour(double a, double b, double peakAt, double c) {
    return [=](double u) {
        return u < peakAt ? Glide(a, b, u / peakAt) : Glide(b, c, (u - peakAt) / (1.0 - peakAt));
    };
}
auto Level(double attack, double release) {
    return [=](double u) { return Swell(u, attack, release, 1.0); };
}

void Finish(Buffer& b, float reverb, float room) {
    Reverb(b, reverb, room, 0.4f);
    b.SoftLimit(1.1f);
    b.FadeOut(0.05);
    b.Normalize(0.9f);
}

Buffer DeerCall() {
    Rng rng(201);
    Buffer b(2.4, kFxRate);
    // A stag's roar: a long, rough bellow, then two grunts.
    VoiceShape s = Shape(420, 1100, 2400, 0.25f, 0.5f, 0.03f, 0.2f);
    Call(b, 0.0, 1.4, s, Contour(95, 128, 0.25, 80), Level(0.15, 0.3), rng);
    Call(b, 1.55, 0.25, s, Contour(100, 105, 0.3, 85), Level(0.2, 0.5), rng, 0.7f);
    Call(b, 1.9, 0.25, s, Contour(98, 102, 0.3, 82), Level(0.2, 0.5), rng, 0.6f);
    Finish(b, 0.15f, 0.6f);
    return b;
}

Buffer DeerDeath() {
    Rng rng(202);
    Buffer b(1.4, kFxRate);
    VoiceShape s = Shape(700, 1700, 2700, 0.2f, 0.15f, 0.02f);
    s.vibratoHz = 7.0;
    s.vibratoDepth = 0.03;
    Call(b, 0.0, 0.55, s, Contour(420, 440, 0.2, 240), Level(0.08, 0.4), rng);
    BodyFall(b, 0.65, 0.9f, rng);
    Finish(b, 0.1f, 0.5f);
    return b;
}

Buffer BearCall() {
    Rng rng(203);
    Buffer b(2.2, kFxRate);
    // A deep growl that swells in pulses and breaks into a short roar.
    VoiceShape s = Shape(300, 650, 1900, 0.35f, 0.9f, 0.06f, 0.6f);
    Call(
        b, 0.0, 2.0, s, Contour(68, 95, 0.55, 62),
        [](double u) { return Swell(u, 0.1, 0.2, 1.0) * (0.6 + 0.4 * std::sin(u * kTau * 3.0 - 1.0)); }, rng);
    Finish(b, 0.12f, 0.5f);
    return b;
}

Buffer BearDeath() {
    Rng rng(204);
    Buffer b(2.2, kFxRate);
    VoiceShape s = Shape(320, 700, 2000, 0.35f, 0.7f, 0.05f, 0.5f);
    Call(b, 0.0, 1.2, s, Contour(95, 100, 0.1, 52), Level(0.05, 0.6), rng);
    BodyFall(b, 1.25, 1.0f, rng);
    BodyFall(b, 1.45, 0.5f, rng);
    Finish(b, 0.12f, 0.5f);
    return b;
}

Buffer FoxCall() {
    Rng rng(205);
    Buffer b(1.1, kFxRate);
    // Three sharp, hoarse barks.
    VoiceShape s = Shape(1000, 2000, 3300, 0.15f, 0.25f, 0.03f);
    for (double at : {0.0, 0.28, 0.56})
        Call(b, at, 0.16, s, Contour(650, 900, 0.3, 550), Level(0.1, 0.4), rng);
    Finish(b, 0.12f, 0.5f);
    return b;
}

Buffer FoxDeath() {
    Rng rng(206);
    Buffer b(1.5, kFxRate);
    VoiceShape s = Shape(1000, 2100, 3300, 0.15f, 0.2f, 0.03f);
    Call(b, 0.0, 0.35, s, Contour(950, 1000, 0.1, 420), Level(0.05, 0.4), rng);
    Call(b, 0.5, 0.3, s, Contour(620, 640, 0.3, 450), Level(0.2, 0.5), rng, 0.5f);
    BodyFall(b, 0.9, 0.5f, rng);
    Finish(b, 0.1f, 0.4f);
    return b;
}

Buffer BoarCall() {
    Rng rng(207);
    Buffer b(1.1, kFxRate);
    // Snorting grunts, nose down in the mud.
    VoiceShape s = Shape(350, 900, 2200, 0.5f, 0.7f, 0.05f, 0.3f);
    for (double at : {0.0, 0.22, 0.46, 0.65})
        Call(b, at, 0.15, s, Contour(115, 120, 0.2, 88), Level(0.1, 0.5), rng,
             static_cast<float>(1.0 - at * 0.5));
    Finish(b, 0.1f, 0.4f);
    return b;
}

Buffer BoarDeath() {
    Rng rng(208);
    Buffer b(1.6, kFxRate);
    VoiceShape s = Shape(1200, 2400, 3600, 0.2f, 0.4f, 0.04f);
    Call(b, 0.0, 0.65, s, Contour(800, 1100, 0.3, 600), Level(0.05, 0.3), rng);  // the squeal
    BodyFall(b, 0.8, 0.8f, rng);
    Finish(b, 0.1f, 0.4f);
    return b;
}

Buffer LionCall() {
    Rng rng(209);
    Buffer b(2.8, kFxRate);
    // The full roar, then the grunts that trail off after it.
    VoiceShape s = Shape(450, 1000, 2300, 0.3f, 0.6f, 0.04f, 0.4f);
    Call(b, 0.0, 1.6, s, Contour(150, 230, 0.3, 110), Level(0.2, 0.35), rng);
    for (double at : {1.8, 2.1, 2.35})
        Call(b, at, 0.18, s, Contour(125, 130, 0.3, 100), Level(0.15, 0.6), rng,
             static_cast<float>(1.6 - at * 0.5));
    Finish(b, 0.15f, 0.7f);
    return b;
}

Buffer LionDeath() {
    Rng rng(210);
    Buffer b(2.1, kFxRate);
    VoiceShape s = Shape(430, 950, 2200, 0.35f, 0.6f, 0.05f, 0.4f);
    Call(b, 0.0, 1.2, s, Contour(140, 145, 0.1, 68), Level(0.05, 0.6), rng);
    BodyFall(b, 1.3, 1.0f, rng);
    Finish(b, 0.12f, 0.6f);
    return b;
}

Buffer ElephantCall() {
    Rng rng(211);
    Buffer b(1.8, kFxRate);
    // The trumpet: a bright, brassy blast through the trunk, with a rasp and a quick vibrato.
    VoiceShape s = Shape(900, 1800, 3200, 0.15f, 0.35f, 0.02f);
    s.gain[1] = 0.8f;
    s.gain[2] = 0.5f;
    s.vibratoHz = 9.0;
    s.vibratoDepth = 0.02;
    Call(b, 0.0, 1.5, s, Contour(330, 485, 0.15, 380), Level(0.04, 0.3), rng);
    Finish(b, 0.18f, 0.7f);
    return b;
}

Buffer ElephantDeath() {
    Rng rng(212);
    Buffer b(2.4, kFxRate);
    VoiceShape s = Shape(850, 1700, 3000, 0.2f, 0.55f, 0.03f);
    s.vibratoHz = 6.0;
    s.vibratoDepth = 0.03;
    Call(b, 0.0, 1.1, s, Contour(420, 430, 0.1, 150), Level(0.05, 0.5), rng);
    BodyFall(b, 1.2, 1.0f, rng);
    Thud(b, 1.2, 55.0, 30.0, 0.25, 1.0f);  // a lot of animal coming down
    Finish(b, 0.15f, 0.7f);
    return b;
}

Buffer RhinoCall() {
    Rng rng(213);
    Buffer b(1.4, kFxRate);
    // Two blowing snorts and a low grunt.
    for (double at : {0.0, 0.4})
        Noise(
            b, at, 0.25, Band::Pass, 650.0, 300.0, 1.5, [](double u) { return AttackDecay(u, 0.1, 0.35); },
            rng, 1.6f);
    VoiceShape s = Shape(300, 800, 2000, 0.4f, 0.7f, 0.05f, 0.4f);
    Call(b, 0.75, 0.35, s, Contour(78, 82, 0.3, 65), Level(0.1, 0.5), rng);
    Finish(b, 0.1f, 0.5f);
    return b;
}

Buffer RhinoDeath() {
    Rng rng(214);
    Buffer b(1.9, kFxRate);
    Noise(
        b, 0.0, 0.5, Band::Pass, 600.0, 250.0, 1.5, [](double u) { return AttackDecay(u, 0.05, 0.5); }, rng,
        1.4f);
    VoiceShape s = Shape(300, 800, 2000, 0.4f, 0.6f, 0.05f, 0.4f);
    Call(b, 0.3, 0.7, s, Contour(85, 88, 0.1, 48), Level(0.1, 0.5), rng);
    BodyFall(b, 1.1, 1.0f, rng);
    Thud(b, 1.1, 60.0, 32.0, 0.2, 0.9f);
    Finish(b, 0.12f, 0.5f);
    return b;
}

Buffer ZebraCall() {
    Rng rng(215);
    Buffer b(1.3, kFxRate);
    // A zebra barks: a string of hoarse, high yelps with a breath in between.
    VoiceShape s = Shape(800, 1700, 2900, 0.3f, 0.5f, 0.04f);
    for (double at : {0.0, 0.2, 0.4, 0.62, 0.85}) {
        Call(b, at, 0.13, s, Contour(500, 540, 0.2, 380), Level(0.1, 0.4), rng);
        Noise(b, at + 0.14, 0.05, Band::Pass, 2000.0, 1800.0, 2.0, Level(0.3, 0.5), rng, 0.1f);
    }
    Finish(b, 0.12f, 0.5f);
    return b;
}

Buffer ZebraDeath() {
    Rng rng(216);
    Buffer b(1.6, kFxRate);
    VoiceShape s = Shape(800, 1700, 2900, 0.25f, 0.4f, 0.03f);
    s.vibratoHz = 10.0;
    s.vibratoDepth = 0.04;
    Call(b, 0.0, 0.7, s, Contour(700, 720, 0.1, 300), Level(0.05, 0.4), rng);  // a falling whinny
    BodyFall(b, 0.8, 0.8f, rng);
    Finish(b, 0.1f, 0.5f);
    return b;
}

Buffer DinosaurCall() {
    Rng rng(217);
    Buffer b(3.2, kFxRate);
    // Something very large: a low, growling bellow under a torn screech, in a big space.
    VoiceShape low = Shape(250, 600, 1500, 0.3f, 0.9f, 0.06f, 0.8f);
    VoiceShape high = Shape(1400, 2600, 4000, 0.4f, 0.7f, 0.05f);
    Call(b, 0.0, 2.6, low, Contour(50, 72, 0.3, 38), Level(0.15, 0.35), rng);
    Call(b, 0.1, 2.2, high, Contour(420, 620, 0.3, 330), Level(0.2, 0.4), rng, 0.5f);
    b.SoftLimit(1.8f);
    Finish(b, 0.3f, 0.95f);
    return b;
}

Buffer DinosaurDeath() {
    Rng rng(218);
    Buffer b(3.2, kFxRate);
    VoiceShape low = Shape(250, 600, 1500, 0.3f, 0.9f, 0.06f, 0.8f);
    VoiceShape high = Shape(1300, 2500, 3800, 0.4f, 0.7f, 0.05f);
    Call(b, 0.0, 1.8, low, Contour(64, 66, 0.1, 30), Level(0.05, 0.6), rng);
    Call(b, 0.0, 1.2, high, Contour(520, 540, 0.1, 200), Level(0.05, 0.6), rng, 0.4f);
    BodyFall(b, 1.9, 1.0f, rng);
    Thud(b, 1.9, 45.0, 25.0, 0.35, 1.2f);
    b.SoftLimit(1.5f);
    Finish(b, 0.3f, 0.95f);
    return b;
}

Buffer WolfCall() {
    Rng rng(219);
    Buffer b(3.2, kFxRate);
    // The howl: a clear, nearly pure tone rising, held and falling away, heard from afar.
    VoiceShape s = Shape(800, 1600, 2800, 0.04f, 0.0f, 0.01f);
    s.q[0] = 2.0;
    s.gain[0] = 1.0f;
    s.gain[1] = 0.25f;
    s.gain[2] = 0.08f;
    s.vibratoHz = 5.0;
    s.vibratoDepth = 0.012;
    s.purity = 0.85f;
    Call(
        b, 0.0, 2.8, s,
        [](double u) {
            return u < 0.2   ? Glide(380, 650, u / 0.2)
                   : u < 0.8 ? Glide(650, 560, (u - 0.2) / 0.6)
                             : Glide(560, 410, (u - 0.8) / 0.2);
        },
        Level(0.1, 0.2), rng);
    Finish(b, 0.3f, 0.9f);
    return b;
}

Buffer WolfDeath() {
    Rng rng(220);
    Buffer b(1.7, kFxRate);
    VoiceShape s = Shape(900, 1800, 3000, 0.1f, 0.1f, 0.02f);
    Call(b, 0.0, 0.25, s, Contour(900, 950, 0.1, 500), Level(0.05, 0.4), rng);        // the yelp
    Call(b, 0.35, 0.35, s, Contour(700, 720, 0.2, 480), Level(0.2, 0.5), rng, 0.5f);  // whimpers
    Call(b, 0.8, 0.3, s, Contour(650, 660, 0.2, 450), Level(0.2, 0.5), rng, 0.35f);
    BodyFall(b, 1.1, 0.6f, rng);
    Finish(b, 0.12f, 0.6f);
    return b;
}

}  // namespace

void AddAnimalSounds(std::vector<Recipe>& out) {
    struct Kind {
        const char* name;
        Buffer (*call)();
        double callSeconds;
        Buffer (*death)();
        double deathSeconds;
    };
    const Kind kinds[] = {
        {"deer", DeerCall, 2.4, DeerDeath, 1.4},
        {"bear", BearCall, 2.2, BearDeath, 2.2},
        {"fox", FoxCall, 1.1, FoxDeath, 1.5},
        {"boar", BoarCall, 1.1, BoarDeath, 1.6},
        {"lion", LionCall, 2.8, LionDeath, 2.1},
        {"elephant", ElephantCall, 1.8, ElephantDeath, 2.4},
        {"rhino", RhinoCall, 1.4, RhinoDeath, 1.9},
        {"zebra", ZebraCall, 1.3, ZebraDeath, 1.6},
        {"dinosaur", DinosaurCall, 3.2, DinosaurDeath, 3.2},
        {"wolf", WolfCall, 3.2, WolfDeath, 1.7},
    };
    for (const auto& k : kinds) {
        out.push_back(Effect(std::string(k.name) + "_call", k.callSeconds, k.call));
        out.push_back(Effect(std::string(k.name) + "_death", k.deathSeconds, k.death));
    }
}

}  // namespace scenes::sounds
