#include <gtest/gtest.h>

#include <regex>

#include "flow/FlowFixture.h"
#include "flow/Loading.h"
#include "flow/LoadingBar.h"
#include "flow/SceneHandler.h"
#include "menu/SoundController.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace HX::test {
namespace {

class LoadingTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        CreateController();
        RegisterScene("Slow", 400);  // its load outlasts the bar by far
        RegisterScene("Quick", 2);
    }

    // The screen in scene "Screen": enabled, so it runs from the first frame.
    Loading* MakeScreen(const std::string& target, const std::string& current, float delay,
                        bool splash = false) {
        RegisterScene("Screen", 0, [this, target, current, delay, splash](engine::SceneBuild&) {
            engine::GameObject* go = engine::GameObject::Create("LoadingScreen");
            bar = go->AddComponent<engine::ui::Image>();
            bar->type = engine::ui::Image::Type::Filled;
            bar->fillAmount = 0.0f;
            label =
                engine::GameObject::Create("Percentage", go->transform())->AddComponent<engine::ui::Text>();
            screen = go->AddComponent<Loading>();
            screen->Progress = bar;
            screen->Percentage = label;
            screen->target = target;
            screen->current = current;
            screen->startDelay = delay;
            screen->SplashEvent = splash;
        });
        engine::SceneManager::LoadSceneNow("Screen");
        return screen;
    }

    Loading* screen = nullptr;
    engine::ui::Image* bar = nullptr;
    engine::ui::Text* label = nullptr;
};

TEST_F(LoadingTest, WaitsItsDelayThenSwapsTheScenes) {
    MakeScreen("Quick", "Screen", 1.0f);
    Frames(57);  // 0.95 s
    EXPECT_TRUE(screen->sceneToLoad.empty()) << "the delay is not over";
    Frames(6);
    ASSERT_EQ(screen->sceneToLoad.size(), 2u);
    EXPECT_TRUE(screen->sceneToLoad[0] && screen->sceneToLoad[1]);
    ASSERT_TRUE(FramesUntil([] { return !IsLoaded("Screen"); }));
    EXPECT_TRUE(IsLoaded("Quick"));
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"Screen_Loading_Quick"});
}

// The share of a step: its progress, or whole once done (or when there was nothing to do).
float Share(const std::shared_ptr<engine::AsyncOperation>& op) {
    return !op || op->isDone() ? 1.0f : op->progress();
}

// The bar is the real share of the steps done: never ahead of the load, never back, and full only
// when the last step is done.
TEST_F(LoadingTest, BarShowsTheShareOfTheStepsDone) {
    MakeScreen("Slow", "Screen", 0.0f);
    const std::regex pattern(R"(\d\d\d?\.\d\d)");
    float previous = 0.0f;
    int frames = 0;
    ASSERT_TRUE(FramesUntil([&] {
        if (!IsLoaded("Screen")) return true;
        if (screen->sceneToLoad.size() < 2) return false;
        ++frames;
        const float expected = (Share(screen->sceneToLoad[0]) + Share(screen->sceneToLoad[1])) / 2.0f;
        // As of this frame's start: the loads step on at the end of the frame.
        EXPECT_LE(bar->fillAmount, expected + 1e-4f) << "frame " << frames;
        EXPECT_GE(bar->fillAmount, expected - 0.003f) << "frame " << frames;
        EXPECT_GE(bar->fillAmount, previous);
        EXPECT_TRUE(std::regex_match(label->text, pattern)) << label->text;
        if (!screen->sceneToLoad[0]->isDone()) {
            EXPECT_LT(bar->fillAmount, 0.5f);
            EXPECT_NE(label->text, "100.00");
        }
        previous = bar->fillAmount;
        return false;
    }));
    EXPECT_GT(frames, 300);  // it moved along with the slow load, a step a frame
    EXPECT_TRUE(IsLoaded("Slow"));
}

// A map that the scene handler loads before the screen's swap (start-up, a level on another map)
// is the bar's first share, shown while the screen waits for it.
TEST_F(LoadingTest, AMapLoadUnderWayIsTheFirstShare) {
    RegisterScene("Map", 100);
    auto* handler = engine::GameObject::Create("SceneHandler")->AddComponent<SceneHandler>();
    handler->mapsName = {"Map"};
    MakeScreen("Quick", "Screen", 0.0f);
    screen->SetEnabled(false);  // enabled once the map is ready, as start-up does
    screen->gameObject()->AddComponent<LoadingBar>()->loading = screen;
    handler->OnLoadLevel.Add([this] { screen->SetEnabled(true); });
    handler->LoadMap(0);
    ASSERT_NE(handler->mapLoad, nullptr);
    Frames(51);
    EXPECT_FALSE(handler->mapLoad->isDone());
    EXPECT_GT(bar->fillAmount, 0.1f);
    EXPECT_NEAR(bar->fillAmount, handler->mapLoad->progress() / 3.0f, 0.01f);
    EXPECT_EQ(label->text, engine::text::FormatPattern(bar->fillAmount * 100.0f, "00.00"));
    ASSERT_TRUE(FramesUntil([&] { return !screen->sceneToLoad.empty(); }));
    EXPECT_GE(bar->fillAmount, 0.99f / 3.0f);
    ASSERT_TRUE(FramesUntil([] { return !IsLoaded("Screen"); }));
    EXPECT_TRUE(IsLoaded("Map") && IsLoaded("Quick"));
}

TEST_F(LoadingTest, MissingCurrentSceneStillLoadsTheTarget) {
    MakeScreen("Quick", "NotLoaded", 0.0f);
    ASSERT_TRUE(FramesUntil([] { return IsLoaded("Quick"); }));
    ASSERT_EQ(screen->sceneToLoad.size(), 2u);
    EXPECT_EQ(screen->sceneToLoad[1], nullptr);
    Frames(3);
    EXPECT_TRUE(IsLoaded("Screen"));
    EXPECT_EQ(engine::RoutineScheduler::Count(screen), 0u) << "the progress routine ends";
}

TEST_F(LoadingTest, UnknownTargetKeepsTheCurrentScene) {
    MakeScreen("NoSuchScene", "Screen", 0.0f);
    Frames(10);
    EXPECT_TRUE(IsLoaded("Screen"));
    EXPECT_TRUE(LoggedStartingWith("Loading: scene 'NoSuchScene' could not be loaded"));
}

TEST_F(LoadingTest, StartUpScreenReportsTheSplashAndMenuTargetStartsMenuMusic) {
    RegisterScene("MainMenu", 2);
    engine::GameObject* soundObject = engine::GameObject::Create("Sound");
    auto* sound = soundObject->AddComponent<SoundController>();
    for (const char* track : {"Menu", "Forest"}) {
        engine::GameObject* t = engine::GameObject::Create(track, soundObject->transform());
        t->SetActive(false);
        sound->Musics.push_back(t->transform());
    }
    MakeScreen("MainMenu", "Screen", 0.0f, true);
    ASSERT_TRUE(FramesUntil([] { return IsLoaded("MainMenu"); }));
    EXPECT_TRUE(sound->Musics[0]->gameObject()->activeSelf());
    EXPECT_FALSE(sound->Musics[1]->gameObject()->activeSelf());
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"TutorialSplash"});
}

TEST_F(LoadingTest, SetScreenChangesTheTargetBeforeTheSwap) {
    MakeScreen("Slow", "Screen", 0.5f);
    screen->gameObject()->SendMessage("SetScreen", "Quick");
    ASSERT_TRUE(FramesUntil([] { return IsLoaded("Quick"); }));
    EXPECT_FALSE(IsLoaded("Slow"));
}

}  // namespace
}  // namespace HX::test
