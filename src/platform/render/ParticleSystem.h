#pragma once
// Particle emitters: camera-facing soft quads simulated on the CPU every frame (also headless,
// so their state can be tested). Play() starts emission for `duration` seconds (looping restarts
// it), Emit(n) spawns n at once; particles live on after Stop() until their lifetime ends.
// A preset sets the look of an effect in one go (the game keeps its table of them).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/RenderComponent.h"

namespace engine {

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

// The fields a preset sets; the rest of the emitter keeps its values.
struct ParticlePreset {
    std::string name;  // also the name of the material made for it
    float duration = 0.1f;
    bool loop = false;
    float emissionRate = 0.0f;
    int burstCount = 0;
    float coneAngle = 25.0f;
    float shapeRadius = 0.0f;
    FloatRange startLifetime{0.5f, 1.0f};
    FloatRange startSpeed{1.0f, 2.0f};
    FloatRange startSize{0.1f, 0.2f};
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float endSizeFactor = 1.0f;
    float gravityModifier = 0.0f;
    float drag = 0.0f;
    bool worldSpace = true;
    bool additive = false;
};

class ParticleSystem : public RenderComponent {
  public:
    // Emission.
    float duration = 1.0f;  // seconds of emission per Play
    bool loop = false;
    bool playOnAwake = false;
    float emissionRate = 0.0f;  // particles per second while playing
    int burstCount = 0;         // particles emitted at once by Play
    int maxParticles = 200;     // [>= 1]; emission stops at the limit
    // Shape: a cone about the emitter's forward (-Z), starting from a sphere of `shapeRadius`.
    float coneAngle = 25.0f;   // degrees from the axis [0 .. 180]
    float shapeRadius = 0.0f;  // metres
    // Particles.
    FloatRange startLifetime{0.5f, 1.0f};  // seconds
    FloatRange startSpeed{1.0f, 2.0f};     // metres per second
    FloatRange startSize{0.1f, 0.2f};      // metres
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour at the end of life
    float endSizeFactor = 1.0f;              // size at the end of life / start size
    float gravityModifier = 0.0f;            // times 9.81 m/s² downwards
    float drag = 0.0f;                       // per second, slows particles [>= 0]
    bool worldSpace = true;                  // false: particles move with the emitter
    bool additive = false;                   // bright flashes add light instead of covering
    uint32_t seed = 0;                       // 0: a seed from the emitter's handle

    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
    };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Stop();   // stops emitting; live particles finish
    void Clear();  // removes live particles
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation (the frame loop does this once per frame with the game time).
    void Simulate(float dt);

    Aabb worldBounds() const override;
    // Fills camera-facing quads (4 vertices per particle) for drawing.
    void BuildQuads(const Vec3& cameraRight, const Vec3& cameraUp, std::vector<Vec3>& positions,
                    std::vector<Color32>& colors, std::vector<Vec2>& uvs) const;

    // Sets the fields of `preset`; the blending decides the shader: a material of the other kind
    // is replaced by one named after the preset.
    void Apply(const ParticlePreset& preset);

    static void UpdateAll(float dt);
    static std::vector<ParticleSystem*> allSystems();

  private:
    Vec3 RandomDirection();
    float Random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    uint32_t rng_ = 0;
};

}  // namespace engine
