// The start-up scene and the scene "Restart" as the game builds them, with stand-ins for the
// map and gameplay scenes so that only the flow is under test.

#include <gtest/gtest.h>

#include <functional>

#include "core/Controller.h"
#include "core/ResetAll.h"
#include "core/RunFrames.h"
#include "flow/ScreenFader.h"
#include "menu/SoundController.h"
#include "platform/app/Application.h"
#include "platform/app/MainThreadDispatcher.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/sdk/EventLogging.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RestartScene.h"
#include "scenes/Scenes.h"
#include "scenes/StartUpScene.h"
#include "scenes/maps/MapData.h"

namespace {

// Runs the start-up flow through the scene manager and the frame loop, and judges it by which
// scenes are loaded and which named objects can be found. SetUp resets the shared state and
// registers the scenes; most tests then load the start-up scene and step frames until the next
// stage has been reached. Consent is kept in the profile store under PPAccepted, so a test that is
// not about the panel writes "Yes" there before loading. The scene registry, the profile, the time
// scale and the controller instances are reached through static calls, so order matters: reset,
// register, write the profile, load.
class StartUpSceneTest : public ::testing::Test {
  protected:
    // The reset has to come first: it drops scene registrations, as the last test below shows for
    // the menu scene.
    void SetUp() override {
        stagmire_test::ResetAll();
        // Stand-ins: each map and each gameplay scene is one marker object.
        for (const std::string& map : scenes::MapSceneNames()) Stub(map, 3);
        Stub(scenes::kGamePlayScene, 3);
        // The controller object is made ahead of the start-up content. The tests later ask
        // Controller::Instance for the selected environment, which gives them the name of the map
        // to expect.
        engine::SceneManager::Register(scenes::kStartUpScene, [](engine::SceneBuild& b) {
            engine::GameObject::Create("Controller")->AddComponent<HX::Controller>();
            scenes::BuildStartUpContent(b);
        });
        scenes::RegisterRestartScene();
    }
    void TearDown() override {
        stagmire_test::ResetAll();
        engine::AudioMixer::StopAll();
    }

    // The builder runs when the scene is loaded, after Stub has returned, so it captures the name
    // and the step count by value. With 3 steps it makes the marker and then queues three empty
    // build steps.
    static void Stub(const std::string& name, int steps) {
        engine::SceneManager::Register(name, [name, steps](engine::SceneBuild& b) {
            engine::GameObject::Create(name + "Marker");
            for (int i = 0; i < steps; ++i) b.Then([] {});
        });
    }
    static bool Loaded(const std::string& name) {
        return engine::SceneManager::GetSceneByName(name) != nullptr;
    }
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more at the end, so one met by the last step still counts. The limit of 1200 steps at 1/60 s
    // is 20 seconds. The condition may be called again after it was true and should have no side
    // effects.
    static bool FramesUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 0; i < limit && !done(); ++i) engine::FrameLoop::Step(1.0 / 60.0);
        return done();
    }
    // Null means either no such object or an object without a Button, so one check by the caller
    // covers both.
    static engine::ui::Button* FindButton(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<engine::ui::Button>() : nullptr;
    }
};

TEST_F(StartUpSceneTest, ConsentLeadsThroughTheMapIntoTheGameplayScene) {
    engine::SceneManager::LoadSceneNow(scenes::kStartUpScene);
    stagmire_test::RunFrames(30);
    ASSERT_NE(engine::GameObject::Find("Panel"), nullptr) << "the consent panel shows on a first launch";
    EXPECT_FALSE(Loaded(scenes::MapSceneName(0)));

    engine::ui::Button* accept = FindButton("Accept");
    ASSERT_NE(accept, nullptr);
    accept->Press();
    // No frame has run since the press, so the accept handler itself has to take the panel away
    // and store the answer.
    EXPECT_EQ(engine::GameObject::Find("Panel"), nullptr);
    EXPECT_EQ(engine::KeyValueStore::Profile().GetString("PPAccepted"), "Yes");

    // The map follows from the controller's selected environment, so the test does not depend on
    // which one is the default.
    const std::string map = scenes::MapSceneName(HX::Controller::Instance->selectedEnvironment());
    ASSERT_TRUE(FramesUntil([&] { return Loaded(map); }));
    // The start-up screen shows its splash, then swaps itself for the mission.
    engine::GameObject* label = engine::GameObject::Find("Percentage");
    ASSERT_NE(label, nullptr);
    // The start-up scene may go only once its successors are there: the gameplay scene and the map
    // are checked right after it disappears.
    ASSERT_TRUE(FramesUntil([] { return !Loaded(scenes::kStartUpScene); }));
    EXPECT_TRUE(Loaded(scenes::kGamePlayScene));
    EXPECT_TRUE(Loaded(map));
    ASSERT_NE(HX::SoundController::Instance, nullptr);
    EXPECT_TRUE(HX::SoundController::Instance->Musics[0]->gameObject()->activeSelf()) << "menu music";
    // The controller was created inside the start-up scene, so this shows that it outlives that
    // scene's unloading.
    EXPECT_NE(HX::Controller::Instance, nullptr);
}

// Headless, as here, there is no sound device: no sound is synthesised, and the menu music
// plays as a silent clip as long as the track.
TEST_F(StartUpSceneTest, WithoutASoundDeviceNothingIsSynthesisedAndTheMusicStillPlays) {
    ASSERT_FALSE(engine::AudioMixer::deviceOpen());
    // The count runs on over the whole process, so only its change during this test means
    // anything.
    const int synthesised = engine::SoundBank::SynthesisCount();
    engine::KeyValueStore::Profile().SetString("PPAccepted", "Yes");
    engine::SceneManager::LoadSceneNow(scenes::kStartUpScene);
    ASSERT_TRUE(FramesUntil([] { return Loaded(scenes::kGamePlayScene); }));
    ASSERT_NE(HX::SoundController::Instance, nullptr);
    auto* music = HX::SoundController::Instance->Musics[0]->gameObject()->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(music && music->clip);
    EXPECT_TRUE(music->clip->silent());
    EXPECT_GT(music->clip->length(), 8.0);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(engine::SoundBank::SynthesisCount(), synthesised);
}

// On a desktop the panel speaks of clicking, and its link opens the page named in the game's
// addresses file.
TEST_F(StartUpSceneTest, ConsentPanelSpeaksOfTheDesktopAndLinksThePolicyPage) {
    engine::SceneManager::LoadSceneNow(scenes::kStartUpScene);
    stagmire_test::RunFrames(2);
    engine::GameObject* body = engine::GameObject::Find("Body");
    ASSERT_NE(body, nullptr);
    const std::string text = body->GetComponent<engine::ui::Text>()->text;
    EXPECT_NE(text.find("By clicking ACCEPT"), std::string::npos) << text;
    // The search is case-sensitive and matches inside words, so no word of the text may contain
    // "tap" in small letters.
    EXPECT_EQ(text.find("tap"), std::string::npos) << text;
    engine::ui::Button* link = FindButton("PrivacyPolicyLink");
    ASSERT_NE(link, nullptr);
    link->Press();
    EXPECT_EQ(engine::Application::Instance().LastOpenedURL(), "https://stagmire.example/privacy-policy");
    EXPECT_EQ(scenes::PrivacyPolicyAddress(), "https://stagmire.example/privacy-policy");
}

TEST_F(StartUpSceneTest, RestartBringsAFreshGameplaySceneAndKeepsTheMap) {
    engine::KeyValueStore::Profile().SetString("PPAccepted", "Yes");
    engine::SceneManager::LoadSceneNow(scenes::kStartUpScene);
    // Waiting for both conditions lets the first hand-over finish, so that the restart begins with
    // only the map and the mission in place.
    ASSERT_TRUE(FramesUntil([] { return Loaded(scenes::kGamePlayScene) && !Loaded(scenes::kStartUpScene); }));
    engine::GameObject* before = engine::GameObject::Find(std::string(scenes::kGamePlayScene) + "Marker");
    ASSERT_NE(before, nullptr);
    // The new mission's marker has the same name as the old one, so a search by name cannot tell
    // them apart. The Ref can: it tests false once its object is destroyed, where the raw pointer
    // would dangle.
    const engine::Ref<engine::GameObject> old(before);

    // What the mission's loading screen does with its target set to "Restart".
    engine::SceneManager::LoadSceneAsync(scenes::kRestartScene, engine::LoadSceneMode::Additive);
    engine::SceneManager::UnloadSceneAsync(scenes::kGamePlayScene);
    // Two waits are needed. The load is asynchronous, so waiting only for Restart to be absent
    // could succeed before it had ever arrived.
    ASSERT_TRUE(FramesUntil([] { return Loaded(scenes::kRestartScene); }));
    ASSERT_TRUE(FramesUntil([] { return !Loaded(scenes::kRestartScene); }));
    EXPECT_TRUE(Loaded(scenes::kGamePlayScene));
    EXPECT_FALSE(old) << "the old mission is gone";
    EXPECT_NE(engine::GameObject::Find(std::string(scenes::kGamePlayScene) + "Marker"), nullptr);
    EXPECT_TRUE(Loaded(scenes::MapSceneName(HX::Controller::Instance->selectedEnvironment())));
}

TEST_F(StartUpSceneTest, FaderIsBlackAtItsMidpointAndClearsAgainOnRealTime) {
    engine::SceneManager::CreateScene("Fade");
    engine::ui::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
    HX::ScreenFader* fader = scenes::AddScreenFader(engine::ui::RectTransform::Of(canvas->gameObject()));
    auto* group = fader->gameObject()->GetComponent<engine::ui::CanvasGroup>();
    stagmire_test::RunFrames(5);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);

    engine::Time::SetTimeScale(0.0);  // the pause menu's time scale
    // An alpha below zero marks that the action has not run yet. The lambda holds this local by
    // reference, which works because the fade reaches its midpoint within the frames run below.
    float alphaAtMiddle = -1.0f;
    fader->Fade([&] { alphaAtMiddle = group->alpha; });
    stagmire_test::RunFrames(20);
    EXPECT_GT(group->alpha, 0.3f);
    EXPECT_LT(alphaAtMiddle, 0.0f) << "not yet at the midpoint";
    // The action has to fall between frame 21 and frame 45 of the fade, and the 60 frames after
    // that have to bring the alpha back to exactly 0.
    stagmire_test::RunFrames(25);
    EXPECT_GT(alphaAtMiddle, 0.95f) << "the action runs while the screen is black";
    stagmire_test::RunFrames(60);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    engine::Time::SetTimeScale(1.0);
}

// A menu scene registered by an earlier test in the same run must not send this one's start-up and
// home screens to the menu.
TEST(StartUpTargetTest, ResetForgetsAMenuSceneLeftRegistered) {
    // With this switch off and a menu scene registered, the start-up target is the menu. The
    // assertion below makes sure of that, since otherwise the checks after the reset could pass
    // without the reset doing anything.
    scenes::SetStraightIntoLevel(false);
    engine::SceneManager::Register(scenes::kMenuScene, [](engine::SceneBuild&) {});
    ASSERT_EQ(scenes::StartUpTarget(), scenes::kMenuScene);
    stagmire_test::ResetAll();
    EXPECT_FALSE(engine::SceneManager::IsRegistered(scenes::kMenuScene));
    EXPECT_EQ(scenes::StartUpTarget(), scenes::kGamePlayScene);
    EXPECT_EQ(scenes::HomeTarget(), scenes::kRestartScene);
}

}  // namespace
