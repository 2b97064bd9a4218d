#pragma once
// Shows the ad manager's latest status line in a label, every frame, and opens the ads SDK's
// mediation test screen.

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine::ui {
class Text;
}

namespace HX {

class MsgController : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> msg;

    void Update() override;
    void ShowMediationTestSuite();
    static void RegisterOperations(engine::OperationTable& ops);
};

}  // namespace HX
