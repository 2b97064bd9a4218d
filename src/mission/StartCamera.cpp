#include "mission/StartCamera.h"

#include "mission/GameController.h"

namespace HX {

void StartCamera::Awake() {
    GameController::Instance()->startCamera = this;
}

}  // namespace HX
