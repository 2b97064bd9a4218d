/*
 * Gathers the particle emitters under its object once at start, so a shot only has to play those
 * still alive.
 */
#include "player/BulletAI.h"

#include "platform/object/GameObject.h"
#include "platform/render/ParticleSystem.h"

void BulletAI::Start() {
    particles.clear();
    for (engine::ParticleSystem* p : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        particles.push_back(p);
}

void BulletAI::OnShoot() {
    for (const auto& p : particles)
        if (auto* emitter = p.get()) emitter->Play();
}
