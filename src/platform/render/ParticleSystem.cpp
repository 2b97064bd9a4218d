/*
 * Runs particle emitters on the CPU. UpdateAll steps the active emitters, and Simulate first
 * emits, then moves and ages the particles and drops the expired ones. Play, looping bursts and
 * the emission rate all go through Emit, which applies the quality's density and the particle
 * limit. Positions are stored in world or emitter space according to worldSpace, and worldBounds
 * and BuildQuads choose their matrix by the same flag, so changing it while particles live
 * reinterprets them.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    RenderComponent::OnEnable();
    render_detail::AddUnique(render_detail::Reg().particles, this);
    render_detail::EnsureParticleHook();
}

void ParticleSystem::OnDisable() {
    RenderComponent::OnDisable();
    render_detail::RemoveOne(render_detail::Reg().particles, this);
}

float ParticleSystem::Random01() {
    // Zero marks an unseeded stream. The seed is read only in that state, so changing it after the
    // first draw has no effect.
    if (rng_ == 0) rng_ = seed != 0 ? seed : (handle().index * 2654435761u) ^ 0x9E3779B9u;
    // xorshift32: cheap, and each emitter has its own stream.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result can reach 0 but stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

Vec3 ParticleSystem::RandomDirection() {
    // Uniform over the spherical cap of half-angle coneAngle about -Z.
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    // Equal steps in z cover equal areas of a sphere, so a linear draw is uniform. At 180 degrees
    // cosMax is -1 and z spans the whole sphere; at 0 degrees z stays 1.
    const float z = 1.0f - Random01() * (1.0f - cosMax);
    const float phi = Random01() * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(phi), r * std::sin(phi), -z);
}

// Restarts the clock and drops the fractional particle even while already playing. Live particles
// stay and take up room that the burst could use.
void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0.0f;
    emitAccumulator_ = 0.0f;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // Lower quality keeps fewer particles of each emission (at least one).
    const float density = QualitySettings::Current().particleDensity;
    // With density 0.35, a request for 20 becomes 7. The limit is applied after this thinning, so
    // a full emitter adds nothing.
    count = std::max(1, static_cast<int>(std::lround(count * density)));
    const int room = std::max(0, maxParticles) - particleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform* t = transform();
    const Mat4 m = t->localToWorldMatrix();
    for (int i = 0; i < count; ++i) {
        Particle p;
        const Vec3 dir = RandomDirection();
        const Vec3 offset = shapeRadius > 0.0f ? RandomDirection() * (shapeRadius * Random01()) : Vec3(0.0f);
        const float speed = startSpeed.min + (startSpeed.max - startSpeed.min) * Random01();
        // The floor keeps the division by lifetime in BuildQuads defined when a range is left at
        // zero.
        p.lifetime =
            std::max(1e-3f, startLifetime.min + (startLifetime.max - startLifetime.min) * Random01());
        p.size = startSize.min + (startSize.max - startSize.min) * Random01();
        if (worldSpace) {
            p.position = Vec3(m * Vec4(offset, 1.0f));
            // w = 0 leaves out the emitter's translation, and normalizing removes its scale, so
            // speed stays in metres per second.
            p.velocity = glm::normalize(Vec3(m * Vec4(dir, 0.0f))) * speed;
        } else {
            p.position = offset;
            p.velocity = dir * speed;
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    if (playing_) {
        playTime_ += dt;
        if (emissionRate > 0.0f) {
            // The fraction carries over: rate 10 with dt 0.25 gives 2.5, so two particles now and
            // 0.5 kept, then three on the next step.
            emitAccumulator_ += emissionRate * dt;
            const int n = static_cast<int>(emitAccumulator_);
            emitAccumulator_ -= static_cast<float>(n);
            Emit(n);
        }
        if (playTime_ >= duration) {
            if (loop) {
                // Keeps the overshoot so that loops don't drift; the floor avoids a remainder by
                // zero. A step spanning several durations still gives one burst.
                playTime_ = std::fmod(playTime_, std::max(duration, 1e-3f));
                if (burstCount > 0) Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    Vec3 g(0.0f, -kGravity * gravityModifier, 0.0f);
    // Local particles need world gravity in the emitter's axes, or they would fall sideways when
    // it is tilted.
    if (!worldSpace) g = transform()->InverseTransformDirection(g);
    // Clamped so that a long step stops a particle instead of reversing it: drag 5 with dt 0.25
    // would give -0.25.
    const float dragFactor = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * dragFactor;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

Aabb ParticleSystem::worldBounds() const {
    Aabb b;
    if (particles_.empty()) return b;
    const Mat4 m = worldSpace ? Mat4(1.0f) : transform()->localToWorldMatrix();
    float maxSize = 0.0f;
    for (const Particle& p : particles_) {
        b.Encapsulate(Vec3(m * Vec4(p.position, 1.0f)));
        maxSize = std::max(maxSize, p.size * std::max(1.0f, endSizeFactor));
    }
    // A quad's corner lies about 0.71 of its size from the centre, so padding by the full size
    // covers every camera angle.
    b.min -= Vec3(maxSize);
    b.max += Vec3(maxSize);
    return b;
}

void ParticleSystem::BuildQuads(const Vec3& cameraRight, const Vec3& cameraUp, std::vector<Vec3>& positions,
                                std::vector<Color32>& colors, std::vector<Vec2>& uvs) const {
    const Mat4 m = worldSpace ? Mat4(1.0f) : transform()->localToWorldMatrix();
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Size changes linearly with age: size 0.2 and end factor 3 at half life give a half-width
        // of 0.2.
        const float half = 0.5f * p.size * (1.0f + (endSizeFactor - 1.0f) * t);
        const Vec3 c = Vec3(m * Vec4(p.position, 1.0f));
        const Vec3 r = cameraRight * half, u = cameraUp * half;
        // Corners run from lower left through lower right and upper right to upper left; the
        // texture coordinates below must keep this order.
        positions.push_back(c - r - u);
        positions.push_back(c + r - u);
        positions.push_back(c + r + u);
        positions.push_back(c - r + u);
        const Color32 col = Lerp(startColor, endColor, t).bytes();
        for (int i = 0; i < 4; ++i) colors.push_back(col);
        uvs.push_back({0, 0});
        uvs.push_back({1, 0});
        uvs.push_back({1, 1});
        uvs.push_back({0, 1});
    }
}

void ParticleSystem::Apply(const ParticlePreset& p) {
    duration = p.duration;
    loop = p.loop;
    emissionRate = p.emissionRate;
    burstCount = p.burstCount;
    coneAngle = p.coneAngle;
    shapeRadius = p.shapeRadius;
    startLifetime = p.startLifetime;
    startSpeed = p.startSpeed;
    startSize = p.startSize;
    startColor = p.startColor;
    endColor = p.endColor;
    endSizeFactor = p.endSizeFactor;
    gravityModifier = p.gravityModifier;
    drag = p.drag;
    worldSpace = p.worldSpace;
    additive = p.additive;
    // A material of the other kind is replaced (not changed: it may be shared with other emitters).
    const char* shader = additive ? "Particle/Additive" : "Particle";
    if (MaterialPtr m = sharedMaterial(); !m || m->shader()->name != shader)
        SetSharedMaterial(Material::Create(shader, p.name));
}

void ParticleSystem::UpdateAll(float dt) {
    // Emitters may be destroyed by game code between frames, never during this loop.
    std::vector<ParticleSystem*> list = render_detail::Reg().particles;
    for (ParticleSystem* p : list)
        if (p->isActiveAndEnabled()) p->Simulate(dt);
}

std::vector<ParticleSystem*> ParticleSystem::allSystems() {
    return render_detail::Reg().particles;
}

}  // namespace engine
