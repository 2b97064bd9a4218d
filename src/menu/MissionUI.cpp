/*
 * Answers taps on the panel with a click sound and remembers the environment and card chosen.
 * Instance is set in Start and not in OnEnable, and OnEnable uses that to tell the first showing
 * from later ones.
 */
#include "menu/MissionUI.h"

#include <string>

#include "menu/SoundController.h"
#include "menu/UICharacters.h"
#include "platform/text/Log.h"

namespace HX::UI {

void MissionUI::Start() {
    Instance = this;
}

void MissionUI::OnEnable() {
    // A delay left over from before the panel was hidden would keep card taps ignored.
    IsDelay = false;
    // Back on the level screen: the animal stage shows again (the first showing has no stage yet).
    if (Instance)
        if (auto* characters = UICharacters::Instance) characters->OnCurrent(true);
}

void MissionUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MissionUI::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnEnvironmentClick", &MissionUI::OnEnvironmentClick);
    ops.Add("OnCardSelected", &MissionUI::OnCardSelected);
    ops.Add("ClickSound", &MissionUI::ClickSound);
}

void MissionUI::OnEnvironmentClick(int id) {
    ClickSound(0);
    // A second tap on the same tab still clicks but changes nothing.
    if (id == tempIndex) return;
    tempIndex = id;
    engine::Log::Debug("Envir Selected :" + std::to_string(id));
}

void MissionUI::OnCardSelected(int cardType) {
    if (IsDelay) return;
    ClickSound(3);
    currentCard = cardType;
}

void MissionUI::ClickSound(int index) {
    if (auto* sound = SoundController::Instance) sound->Click(index);
}

}  // namespace HX::UI
