/*
 * Plays the attack clip through the sound controller when the "OnAttack" operation runs, and stays
 * silent without either.
 */
#include "mission/AIEvents.h"

#include "menu/SoundController.h"

namespace HX {

void AIEvents::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnAttack", &AIEvents::OnAttack);
}

void AIEvents::OnAttack() {
    if (!attackSound) return;
    if (auto* sound = SoundController::Instance) sound->PlaySound2(attackSound);
}

}  // namespace HX
