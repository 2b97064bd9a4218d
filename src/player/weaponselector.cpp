#include "player/weaponselector.h"

#include "mission/GameController.h"
#include "platform/object/GameObject.h"
#include "player/playercontroller.h"

void weaponselector::Awake() {
    playercontrol = gameObject()->GetComponent<playercontroller>();
    auto* controller = HX::GameController::Instance();
    controller->weaponSelector = this;
    controller->playerController = playercontrol;
}
