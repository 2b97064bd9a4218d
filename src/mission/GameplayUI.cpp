#include "mission/GameplayUI.h"

#include <string>

#include "mission/GameController.h"
#include "platform/text/Log.h"

namespace HX {

void GameplayUI::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("DisableHitEffect", &GameplayUI::DisableHitEffect);
}

void GameplayUI::Awake() {
    GameController::Instance()->gameUI = this;
}

void GameplayUI::SetScreen(ScreenName temp) {
    prevScreen = current;
    current = temp;
    for (const Screen& s : Screens) {
        if (auto* go = s.Object.get()) go->SetActive(s.Name == temp);
    }
}

void GameplayUI::ShowKill(int currentKills, int total) {
    (void)currentKills, (void)total;
}

void GameplayUI::SetThermal(bool active, float fill) {
    (void)active, (void)fill;
}

void GameplayUI::CancelAim() {}

const char* GameplayUI::HitText(BodyPart part) {
    switch (part) {
        case BodyPart::Head:
            return "HEAD SHOT";
        case BodyPart::Leg:
            return "LEG SHOT";
        case BodyPart::Lungs:
            return "LUNGS SHOT";
        default:
            return "BODY SHOT";
    }
}

void GameplayUI::ShowHitEffect(BodyPart part) {
    engine::Log::Debug(std::string(" Hit :") + HitText(part));
    CancelInvoke("DisableHitEffect");
    Invoke("DisableHitEffect", 4.5);
}

void GameplayUI::DisableHitEffect() {}

}  // namespace HX
