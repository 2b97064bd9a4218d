#pragma once
// The ads test scene's panel switch: the main panel with the ad buttons, the selection panel,
// and a way into the hunt.

#include "platform/object/GameObject.h"

namespace HX {

class AdsTest_Kestrune : public engine::Component {
  public:
    engine::Ref<engine::GameObject> MainMenuPannel;
    engine::Ref<engine::GameObject> selectionPannel;

    void BtnMainMenu();
    void BtnSelection();
    void BtnGamePlay();
    static void RegisterOperations(engine::OperationTable& ops);
};

}  // namespace HX
