#pragma once
// The menu scene "MainMenu" as the game builds it, reached through the real start-up scene, with
// stand-ins for the maps and the gameplay scene so that only the menu is under test.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Controller.h"
#include "core/ResetAll.h"
#include "menu/UIScreenHandler.h"
#include "platform/app/Application.h"
#include "platform/app/MainThreadDispatcher.h"
#include "platform/audio/AudioMixer.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/sdk/EventLogging.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Button.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MenuScene.h"
#include "scenes/Scenes.h"
#include "scenes/StartUpScene.h"
#include "scenes/maps/MapData.h"

class MenuFixture : public ::testing::Test {
  protected:
    using Menu = HX::UI::UIScreenHandler;
    using Type = Menu::ScreenType;

    void SetUp() override {
        stagmire_test::ResetAll();
        engine::KeyValueStore::Profile().SetString("PPAccepted", "Yes");
        for (const std::string& map : scenes::MapSceneNames()) Stub(map);
        Stub(scenes::kGamePlayScene);
        engine::SceneManager::Register(scenes::kStartUpScene, [](engine::SceneBuild& b) {
            engine::GameObject::Create("Controller")->AddComponent<HX::Controller>();
            scenes::BuildStartUpContent(b);
        });
        scenes::RegisterMenuScene();
        scenes::SetStraightIntoLevel(false);
    }
    void TearDown() override {
        stagmire_test::ResetAll();
        engine::AudioMixer::StopAll();
    }

    static void Stub(const std::string& name) {
        engine::SceneManager::Register(
            name, [name](engine::SceneBuild&) { engine::GameObject::Create(name + "Marker"); });
    }
    static bool Loaded(const std::string& name) {
        return engine::SceneManager::GetSceneByName(name) != nullptr;
    }
    static bool FramesUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 0; i < limit && !done(); ++i) engine::FrameLoop::Step(1.0 / 60.0);
        return done();
    }
    // Start-up, then the menu on its main screen with the fades done.
    Menu& OpenMenu() {
        engine::SceneManager::LoadSceneNow(scenes::kStartUpScene);
        EXPECT_TRUE(
            FramesUntil([] { return Menu::Instance && Menu::Instance->currentScreen == Type::Main; }));
        engine::FrameLoop::Run(30, 1.0 / 60.0);
        return *Menu::Instance;
    }
    static HX::Controller& Game() { return *HX::Controller::Instance; }
    // A click on the button at `path`, as a tap would give (nothing when it is not clickable).
    static void PressAt(const std::string& path) {
        engine::GameObject* o = engine::GameObject::FindPath(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::ui::Button>()->Press();
    }
};
