/*
 * Polls a shared status text once a frame, so messages replaced between frames are not seen.
 */
#include "ads/MsgController.h"

#include "ads/AdMob_ZN.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/ui/Text.h"

namespace HX {

void MsgController::Update() {
    // Without a live label the frame does nothing.
    if (auto* label = msg.get()) label->text = AdMob_ZN::debugmsg;
}

void MsgController::ShowMediationTestSuite() {
    engine::AdsSdk::Instance().OpenTestScreen();
}

void MsgController::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("ShowMediationTestSuite", &MsgController::ShowMediationTestSuite);
}

}  // namespace HX
