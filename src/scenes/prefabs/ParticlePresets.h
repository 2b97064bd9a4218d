#pragma once
// The looks of the game's particle effects: "MuzzleFlash", "MuzzleSmoke", "Dust", "WoodChips",
// "WaterSplash", "Blood".

#include <string_view>

namespace engine {
class ParticleSystem;
struct ParticlePreset;
}  // namespace engine

namespace scenes {

// Null for a name the table does not have.
const engine::ParticlePreset* FindParticlePreset(std::string_view name);
// Applies the named preset; false (and the emitter unchanged) for an unknown name.
bool ApplyParticlePreset(engine::ParticleSystem& system, std::string_view name);

}  // namespace scenes
