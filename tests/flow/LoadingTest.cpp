#include <gtest/gtest.h>

#include <regex>

#include "flow/FlowFixture.h"
#include "flow/Loading.h"
#include "menu/SoundController.h"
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

TEST_F(LoadingTest, LabelShows100WhileTheLastOperationStillRuns) {
    MakeScreen("Slow", "Screen", 0.0f);
    const std::regex pattern(R"(\d\d\d?\.\d\d)");
    float previous = 0.0f;
    bool fullBeforeDone = false;
    ASSERT_TRUE(FramesUntil([&] {
        if (!IsLoaded("Screen")) return true;
        if (!label->text.empty()) {
            EXPECT_TRUE(std::regex_match(label->text, pattern)) << label->text;
        }
        EXPECT_GE(bar->fillAmount, previous);
        EXPECT_LE(bar->fillAmount, 1.0f);
        previous = bar->fillAmount;
        if (label->text == "100.00" && !screen->sceneToLoad.empty() && !screen->sceneToLoad[0]->isDone())
            fullBeforeDone = true;
        return false;
    }));
    EXPECT_TRUE(fullBeforeDone);
    EXPECT_TRUE(IsLoaded("Slow"));
}

TEST_F(LoadingTest, FirstStepsFollowTheEasing) {
    MakeScreen("Slow", "Screen", 0.0f);
    ASSERT_TRUE(FramesUntil([&] { return !screen->sceneToLoad.empty(); }));
    // Each frame adds the load's progress to the total again; the bar moves by
    // (total / 2 - fill) * (dt / 2) / (1 - fill).
    float total = 0.0f;
    float fill = bar->fillAmount;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        total += screen->sceneToLoad[0]->progress();
        const float t = (1.0f / 60.0f) * 0.5f / (1.0f - fill);
        fill = fill + (total / 2.0f - fill) * t;
    }
    EXPECT_NEAR(bar->fillAmount, fill, 0.02f);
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
