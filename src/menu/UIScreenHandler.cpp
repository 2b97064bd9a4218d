#include "menu/UIScreenHandler.h"

namespace HX::UI {

void UIScreenHandler::Awake() {
    if (!Instance) Instance = this;
}

void UIScreenHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace HX::UI
