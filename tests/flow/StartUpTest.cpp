/*
 * Runs the start-up scene from consent to the handover to the next scene, and checks the quality
 * level chosen from the device's memory. Accepting the policy enables StartUp, which requests the
 * map; once the map is in, settings are applied and Loading is enabled, which brings in Next and
 * lets Start go. The first test follows that whole chain frame by frame. The quality tests skip it
 * and call OnLoading directly after Launch.
 */
#include <gtest/gtest.h>

#include "flow/FlowFixture.h"
#include "flow/Loading.h"
#include "flow/PrivacyPolicy.h"
#include "flow/SceneHandler.h"
#include "flow/StartUp.h"
#include "menu/SoundController.h"

namespace HX::test {
namespace {

// A start-up scene as the game builds it, with stand-in map and next scenes.
class StartUpTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        for (const char* map : {"MapA", "MapB", "MapC", "MapD"}) RegisterScene(map, 3);
        RegisterScene("Next", 3);
        RegisterScene("Start", 0, [this](engine::SceneBuild&) {
            CreateController();
            engine::GameObject* soundObject = engine::GameObject::Create("Sound");
            sound = soundObject->AddComponent<SoundController>();
            for (int i = 0; i < 5; ++i) {
                engine::GameObject* track = engine::GameObject::Create("Track", soundObject->transform());
                // The tracks start inactive, so the active first track in the test below was
                // switched on by the start sequence.
                track->SetActive(false);
                sound->Musics.push_back(track->transform());
            }
            handler = engine::GameObject::Create("SceneHandler")->AddComponent<SceneHandler>();
            handler->mapsName = {"MapA", "MapB", "MapC", "MapD"};
            engine::GameObject* screenObject = engine::GameObject::Create("LoadingScreen");
            loading = screenObject->AddComponent<Loading>();
            loading->target = "Next";
            loading->current = "Start";
            loading->startDelay = 0.5f;
            loading->SplashEvent = true;
            // Loading and StartUp both begin disabled because each waits for an earlier step:
            // StartUp for consent, Loading for the map. Enabling either here would start its work
            // too early.
            loading->SetEnabled(false);
            engine::GameObject* consent = engine::GameObject::Create("Consent");
            engine::GameObject* panel = engine::GameObject::Create("Panel", consent->transform());
            panel->SetActive(false);
            policy = consent->AddComponent<PrivacyPolicy>();
            policy->panel = panel;
            startUp = consent->AddComponent<StartUp>();
            startUp->loading = loading;
            startUp->SetEnabled(false);
        });
    }

    void Launch() { engine::SceneManager::LoadSceneNow("Start"); }

    SoundController* sound = nullptr;
    SceneHandler* handler = nullptr;
    Loading* loading = nullptr;
    PrivacyPolicy* policy = nullptr;
    StartUp* startUp = nullptr;
};

TEST_F(StartUpTest, AfterConsentTheMapLoadsSettingsApplyAndTheNextSceneReplacesStartUp) {
    engine::Application::Instance().OverrideSystemMemoryMB(8000);
    Launch();
    Controller::Instance->SelectedLevel = 0;
    Frames(5);
    EXPECT_TRUE(handler->LoadedScenes.empty()) << "nothing starts before consent";

    policy->PrivacyPolicyAccepted();
    // Set between consent and the next frame. The menu track still comes on in that frame, and the
    // setting is checked on musicOn once the map is loaded.
    Controller::Instance->SetMusic(false);
    Frames(1);
    EXPECT_TRUE(sound->Musics[0]->gameObject()->activeSelf()) << "menu music";
    // The name is looked up from the environment the controller selected, so the test does not
    // depend on which of the four maps that is.
    const std::string map =
        handler->mapsName[static_cast<size_t>(Controller::Instance->selectedEnvironment())];
    EXPECT_EQ(handler->LoadedScenes, std::vector<std::string>{map});
    EXPECT_FALSE(loading->enabled()) << "waits for the map";

    ASSERT_TRUE(FramesUntil([&] { return IsLoaded(map); }));
    EXPECT_TRUE(loading->enabled());
    EXPECT_TRUE(Logged("Mobile Memory :8000"));
    EXPECT_FALSE(sound->musicOn) << "stored settings applied";
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), map);

    // Start disappearing marks the end of the handover, so Next and the map are checked only after
    // it.
    ASSERT_TRUE(FramesUntil([] { return !IsLoaded("Start"); }));
    EXPECT_TRUE(IsLoaded("Next"));
    EXPECT_TRUE(IsLoaded(map));
    // These objects were created in Start, yet they must outlive its unloading.
    EXPECT_EQ(SoundController::Instance, sound) << "persistent services stay";
    EXPECT_EQ(SceneHandler::Instance, handler);
    ASSERT_NE(Controller::Instance, nullptr);
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"TutorialSplash"});
}

TEST_F(StartUpTest, QualityFollowsMemoryOnAProfileWithoutWins) {
    // Pairs of memory in MB and expected quality, placed on both sides of each limit: 3999 gives 2
    // and 4000 gives 1, 5999 gives 1 and 6000 gives 0. A reading of 0 falls into the lowest
    // bracket and gives 2.
    const std::pair<int, int> cases[] = {{3000, 2}, {3999, 2}, {4000, 1}, {5000, 1},
                                         {5999, 1}, {6000, 0}, {8000, 0}, {0, 2}};
    for (const auto& [memory, quality] : cases) {
        engine::FrameLoop::Reset();
        // The reset alone keeps the store, so it is emptied to give each case a profile without
        // wins or saved settings.
        Store().DeleteAll();
        engine::Application::Instance().OverrideSystemMemoryMB(memory);
        Launch();
        // A known starting level: for 3000 MB the value has to move from 0 to 2, so a call that
        // did nothing would be noticed.
        Controller::Instance->SetQuality(0);
        startUp->OnLoading();
        EXPECT_EQ(Controller::Instance->Quality(), quality) << memory << " MB";
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), quality) << memory << " MB";
        EXPECT_TRUE(Logged("Mobile Memory :" + std::to_string(memory)));
    }
}

TEST_F(StartUpTest, QualityIsLeftAloneAfterTheFirstWin) {
    engine::Application::Instance().OverrideSystemMemoryMB(3000);
    Launch();
    // Level 1 stands for a profile that has won once. Quality 1 differs from the 2 that 3000 MB
    // would give, so finding 1 afterwards shows that memory was not consulted.
    Controller::Instance->SetLevel(1);
    Controller::Instance->SetQuality(1);
    startUp->OnLoading();
    EXPECT_EQ(Controller::Instance->Quality(), 1);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
    EXPECT_FALSE(LoggedStartingWith("Mobile Memory :"));
}

}  // namespace
}  // namespace HX::test
