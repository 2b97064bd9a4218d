/*
 * Marks the animal dead and shows its effect, then deactivates the whole object seven seconds
 * later through the registered "OnHide" operation.
 */
#include "mission/Animal.h"

namespace HX {

void Animal::RegisterOperations(engine::OperationTable& ops) {
    AI::RegisterOperations(ops);
    ops.Add("OnDeath", &Animal::OnDeath);
    ops.Add("OnHide", &Animal::OnHide);
}

void Animal::OnDeath() {
    IsAlive = false;
    if (auto* effect = deathEffect.get()) effect->SetActive(true);
    Invoke("OnHide", 7.0);
}

void Animal::OnHide() {
    gameObject()->SetActive(false);
}

}  // namespace HX
