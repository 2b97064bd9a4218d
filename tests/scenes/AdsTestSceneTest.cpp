/*
 * Drives the ads bench from start to hunt in one test, with a null renderer and frames run by
 * hand. Singletons and static state are reset first, then content and scenes are registered, and
 * only then can the bench scene be loaded by name. Buttons are pressed by raising their onClick
 * event, and the results are read from the panels, the Msg text and the scene manager.
 */
#include "scenes/demo/AdsTestScene.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/AdMob_ZN.h"
#include "ads/AdsTest_Kestrune.h"
#include "ads/MsgController.h"
#include "core/ResetAll.h"
#include "core/RunFrames.h"
#include "mission/GameController.h"
#include "platform/app/Application.h"
#include "platform/app/MainThreadDispatcher.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/EventLogging.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"

namespace {

// The ads bench as --viewer ads builds it: its panels switch, its status label follows the ad
// manager, and its hunt button goes into the real gameplay scene.
TEST(AdsTestSceneTest, PanelsSwitchTheStatusShowsAndTheHuntLoads) {
    stagmire_test::ResetAll();
    engine::AdsSdk::Instance().Reset();
    HX::AdMob_ZN::ResetForTests();
    engine::SdkClock::Reset();
    engine::SdkClock::SetStepped(true);
    engine::Renderer::InitNull(1280, 720);
    engine::SdkOverlay::Install();
    scenes::RegisterGameContent();
    std::string error;
    ASSERT_TRUE(scenes::RegisterScenes(error)) << error;
    scenes::RegisterAdsTestScene();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scenes::kAdsTestScene));
    // The bench needs frames to start up: the checks below expect the cover gone and the status
    // text at its final message.
    stagmire_test::RunFrames(30);
    auto* bench = engine::GameObject::Find("AdsTestCanvas")->GetComponent<HX::AdsTest_Kestrune>();
    ASSERT_TRUE(bench);
    // The panels are taken from the bench's own fields once, so both can be asked for their state
    // whichever of them is showing.
    engine::GameObject* main = bench->MainMenuPannel.get();
    engine::GameObject* selection = bench->selectionPannel.get();
    ASSERT_TRUE(main && selection);
    EXPECT_FALSE(engine::GameObject::Find("AdsLoadPannel"));  // the cover is gone
    EXPECT_EQ(engine::GameObject::Find("Msg")->GetComponent<engine::ui::Text>()->text,
              "Initialization complete.");

    engine::GameObject::Find("BtnSelection")->GetComponent<engine::ui::Button>()->onClick.Raise();
    EXPECT_FALSE(main->activeSelf());
    EXPECT_TRUE(selection->activeSelf());
    engine::GameObject::Find("BtnMainMenu")->GetComponent<engine::ui::Button>()->onClick.Raise();
    EXPECT_TRUE(main->activeSelf());
    EXPECT_FALSE(selection->activeSelf());

    // The round trip above ended on the main panel, so the selection panel is opened again before
    // the hunt button is pressed.
    engine::GameObject::Find("BtnSelection")->GetComponent<engine::ui::Button>()->onClick.Raise();
    engine::GameObject::Find("BtnGamePlay")->GetComponent<engine::ui::Button>()->onClick.Raise();
    stagmire_test::RunFrames(5);
    EXPECT_NE(engine::SceneManager::GetSceneByName("GamePlay"), nullptr);
    EXPECT_NE(HX::GameController::Instance(), nullptr);
    // Nothing is checked after these frames; they let the gameplay scene run for a while before
    // the state is torn down.
    stagmire_test::RunFrames(60);
    engine::FrameLoop::Reset();
    engine::AdsSdk::Instance().Reset();
    HX::AdMob_ZN::ResetForTests();
    engine::SdkClock::Reset();
}

}  // namespace
