/*
 * Switches between two panels by activating one and deactivating the other, or loads the GamePlay
 * scene, with the handlers registered by name.
 */
#include "ads/AdsTest_Kestrune.h"

#include "platform/object/Scene.h"

namespace HX {

void AdsTest_Kestrune::BtnMainMenu() {
    // Each panel is checked separately, so a missing one does not stop the other from switching.
    if (auto* p = MainMenuPannel.get()) p->SetActive(true);
    if (auto* p = selectionPannel.get()) p->SetActive(false);
}

void AdsTest_Kestrune::BtnSelection() {
    if (auto* p = MainMenuPannel.get()) p->SetActive(false);
    if (auto* p = selectionPannel.get()) p->SetActive(true);
}

void AdsTest_Kestrune::BtnGamePlay() {
    engine::SceneManager::LoadScene("GamePlay");
}

void AdsTest_Kestrune::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("BtnMainMenu", &AdsTest_Kestrune::BtnMainMenu);
    ops.Add("BtnSelection", &AdsTest_Kestrune::BtnSelection);
    ops.Add("BtnGamePlay", &AdsTest_Kestrune::BtnGamePlay);
}

}  // namespace HX
