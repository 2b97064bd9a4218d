/*
 * Holds the particle looks in one constant table and hands them out by name. FindParticlePreset
 * searches the table, and ApplyParticlePreset uses that search to load the entry found into a
 * particle system. The entries use designated initializers, which C++ requires in the struct's
 * declaration order, and a field left out keeps the struct's default. For example, the gravity
 * factor of -0.03 in "MuzzleSmoke" gives about 0.29 m/s² upwards, so the smoke rises.
 */
#include "scenes/prefabs/ParticlePresets.h"

#include "platform/render/ParticleSystem.h"

namespace scenes {
namespace {

using engine::Color;

// Lifetimes in seconds, speeds in metres per second, sizes in metres, drag per second, gravity
// in multiples of 9.81 m/s² downwards; every burst is emitted at once by Play.
const engine::ParticlePreset kPresets[] = {
    {.name = "MuzzleFlash",
     .burstCount = 6,
     .coneAngle = 12.0f,
     .startLifetime = {0.04f, 0.08f},
     .startSpeed = {2.0f, 6.0f},
     .startSize = {0.08f, 0.18f},
     .startColor = Color(1.0f, 0.85f, 0.45f, 1.0f),
     .endColor = Color(1.0f, 0.4f, 0.1f, 0.0f),
     .endSizeFactor = 1.8f,
     .additive = true},
    {.name = "MuzzleSmoke",
     .burstCount = 10,
     .coneAngle = 20.0f,
     .startLifetime = {0.8f, 1.6f},
     .startSpeed = {0.4f, 1.4f},
     .startSize = {0.08f, 0.15f},
     .startColor = Color(0.75f, 0.75f, 0.72f, 0.45f),
     .endColor = Color(0.8f, 0.8f, 0.8f, 0.0f),
     .endSizeFactor = 5.0f,
     .gravityModifier = -0.03f,
     .drag = 1.5f},
    {.name = "Dust",
     .burstCount = 14,
     .coneAngle = 50.0f,
     .startLifetime = {0.5f, 1.1f},
     .startSpeed = {0.8f, 2.5f},
     .startSize = {0.1f, 0.25f},
     .startColor = Color(0.55f, 0.47f, 0.36f, 0.7f),
     .endColor = Color(0.6f, 0.55f, 0.45f, 0.0f),
     .endSizeFactor = 3.0f,
     .gravityModifier = 0.2f,
     .drag = 2.0f},
    {.name = "WoodChips",
     .burstCount = 12,
     .coneAngle = 45.0f,
     .startLifetime = {0.5f, 0.9f},
     .startSpeed = {2.0f, 4.5f},
     .startSize = {0.03f, 0.07f},
     .startColor = Color(0.55f, 0.38f, 0.2f, 1.0f),
     .endColor = Color(0.45f, 0.3f, 0.15f, 0.6f),
     .gravityModifier = 1.0f},
    {.name = "WaterSplash",
     .burstCount = 24,
     .coneAngle = 30.0f,
     .shapeRadius = 0.1f,
     .startLifetime = {0.5f, 1.0f},
     .startSpeed = {2.5f, 5.0f},
     .startSize = {0.06f, 0.14f},
     .startColor = Color(0.85f, 0.92f, 1.0f, 0.8f),
     .endColor = Color(0.8f, 0.9f, 1.0f, 0.0f),
     .endSizeFactor = 1.6f,
     .gravityModifier = 1.0f},
    {.name = "Blood",
     .burstCount = 18,
     .coneAngle = 35.0f,
     .startLifetime = {0.4f, 0.8f},
     .startSpeed = {1.0f, 3.0f},
     .startSize = {0.04f, 0.1f},
     .startColor = Color(0.55f, 0.02f, 0.02f, 1.0f),
     .endColor = Color(0.35f, 0.0f, 0.0f, 0.0f),
     .endSizeFactor = 1.5f,
     .gravityModifier = 0.8f},
};

}  // namespace

// The pointer refers to the table itself, which lives as long as the program, so the caller must
// not free it.
const engine::ParticlePreset* FindParticlePreset(std::string_view name) {
    // Compares whole names, case included: "dust" does not find "Dust". If two entries shared a
    // name, the earlier one would win.
    for (const engine::ParticlePreset& p : kPresets)
        if (p.name == name) return &p;
    return nullptr;
}

bool ApplyParticlePreset(engine::ParticleSystem& system, std::string_view name) {
    const engine::ParticlePreset* preset = FindParticlePreset(name);
    // Leaves before the system is touched. Nothing is logged, so the return value is the only sign
    // of a misspelled name.
    if (!preset) return false;
    system.Apply(*preset);
    return true;
}

}  // namespace scenes
