#pragma once
// A huntable animal: an AI with a death effect that its death animation reveals, and that hides
// itself a while after the death.

#include "mission/AI.h"

namespace HX {

class Animal final : public AI {
  public:
    engine::Ref<engine::GameObject> deathEffect;  // shown when the death animation reports the death

    // Run by the death clip's animation event.
    void OnDeath();
    // Scheduled by OnDeath: the body leaves the scene.
    void OnHide();

    static void RegisterOperations(engine::OperationTable& ops);
};

}  // namespace HX
