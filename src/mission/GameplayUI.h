#pragma once
// The mission's screen manager and HUD. Minimal for now: the screens and the operations the
// mission controller and the animals call; scope, labels and gauge come with the HUD.

#include <string>
#include <vector>

#include "mission/BodyPart.h"
#include "platform/object/GameObject.h"

namespace HX {

class GameplayUI : public engine::Component {
  public:
    enum class ScreenName : int32_t {
        HUD = 0,
        None = 1,
        Start = 2,
        End = 3,
        Action = 4,
        Paused = 5,
        Loading = 6
    };

    struct Screen {
        std::string m_Name;                      // a label
        ScreenName Name = ScreenName::HUD;       // several records may share a name
        engine::Ref<engine::GameObject> Object;  // the screen's root
    };

    std::vector<Screen> Screens;
    ScreenName prevScreen = ScreenName::HUD;
    ScreenName current = ScreenName::HUD;

    void Awake() override;

    void SetScreen(ScreenName temp);
    void ShowKill(int current, int total);
    void SetThermal(bool active, float fill);
    void CancelAim();
    void ShowHitEffect(BodyPart part);
    void DisableHitEffect();

    static const char* HitText(BodyPart part);
    static void RegisterOperations(engine::OperationTable& ops);
};

}  // namespace HX
