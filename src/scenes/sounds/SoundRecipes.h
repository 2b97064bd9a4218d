#pragma once
// The recipe tables of each family of the game's sounds and the building blocks they share. Only
// GameSounds.cpp and the recipe files use this.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "platform/audio/Synth.h"

namespace scenes::sounds {

namespace synth = engine::synth;

inline constexpr int kFxRate = 44100;
inline constexpr int kMusicRate = 22050;

using Recipe = engine::SoundRecipe;

// The recipe of an effect (at kFxRate) or of a music loop (at kMusicRate) whose sound lasts
// `seconds`: the length of what `make` returns (the game's sound tests hold every recipe to it).
inline Recipe Effect(std::string name, double seconds, std::function<synth::Buffer()> make,
                     bool loop = false) {
    return {std::move(name), loop, std::move(make), seconds, kFxRate};
}
inline Recipe Music(std::string name, double seconds, std::function<synth::Buffer()> make) {
    return {std::move(name), true, std::move(make), seconds, kMusicRate};
}

void AddWeaponSounds(std::vector<Recipe>& out);
void AddInterfaceSounds(std::vector<Recipe>& out);
void AddAnimalSounds(std::vector<Recipe>& out);
void AddPlayerSounds(std::vector<Recipe>& out);
void AddMusic(std::vector<Recipe>& out);

// Filtered noise from t for `duration`: a band (or low/high pass) whose centre glides from f0 to
// f1, shaped by level(u) with u = 0..1 over the duration.
enum class Band { Low, High, Pass };
void Noise(synth::Buffer& b, double t, double duration, Band band, double f0, double f1, double q,
           const std::function<float(double)>& level, synth::Rng& rng, float amp = 1.0f);
// A small metal part striking another: a click and a short ring of inharmonic partials.
void MetalClick(synth::Buffer& b, double t, double pitch, float amp, synth::Rng& rng);
// A low knock whose pitch falls from f0 to f1, dying with time constant tau.
void Thud(synth::Buffer& b, double t, double f0, double f1, double tau, float amp);
// A body hitting the forest floor: a thump, a crunch of leaves.
void BodyFall(synth::Buffer& b, double t, float amp, synth::Rng& rng);
// One footfall on leaves and soil; `weight` 0..1 from a soft crouch to a hard run.
void Footfall(synth::Buffer& b, double t, float weight, synth::Rng& rng);

}  // namespace scenes::sounds
