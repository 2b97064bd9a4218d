#include "player/playercontroller.h"

#include "mission/GameController.h"

void playercontroller::OnDeath() {
    hitpoints = 0.0f;
    HX::GameController::Instance()->OnGameEnd(0.75f, false);
}

void playercontroller::LookAtEnemy(engine::Transform* target) {
    (void)target;
}
