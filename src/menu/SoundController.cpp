#include "menu/SoundController.h"

namespace HX {

void SoundController::Awake() {
    if (!Instance) Instance = this;
}

void SoundController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace HX
