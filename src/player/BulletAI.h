#pragma once
// A projectile effect's particles and damage, for scene-bound events; nothing in the game calls it.

#include <vector>

#include "platform/object/Component.h"

namespace engine {
class ParticleSystem;
}

class BulletAI : public engine::Component {
  public:
    float _damage = 0.0f;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;  // the emitters in its children

    void Start() override;
    void SetData(float damage) { _damage = damage; }
    // Plays every collected emitter that still exists.
    void OnShoot();

    static void RegisterOperations(engine::OperationTable& ops) {
        ops.Add("SetData", &BulletAI::SetData);
        ops.Add("OnShoot", &BulletAI::OnShoot);
    }
};
