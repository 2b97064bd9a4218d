// The guided menu tour in the menu scene as the game builds it, with the tours of
// content/tutorials.xml: every step found in the built menu, each step of the first tour tapped
// through with what it lets through and what it fences off, and how a tour starts.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/RunFrames.h"
#include "menu/MainMenuTutorial.h"
#include "menu/TutorialStep.h"
#include "platform/input/Input.h"
#include "platform/object/Transform.h"
#include "platform/text/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/MenuFixture.h"
#include "scenes/bot/ScriptDriver.h"
#include "scenes/menu/MenuTour.h"

namespace {

using Tour = HX::MainMenuTutorial;

class MenuTourTest : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::SetSink({});
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        MenuFixture::TearDown();
    }

    static engine::GameObject* At(const std::string& path) {
        engine::GameObject* go = engine::GameObject::FindPath("MenuCanvas/" + path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // The object whose graphic takes a tap at the centre of `go`.
    static engine::GameObject* TopAt(const engine::GameObject& go) {
        engine::ui::Graphic* g = engine::ui::Canvas::RaycastAll(scenes::bot::ScreenCentreOf(go));
        return g ? g->gameObject() : nullptr;
    }
    static void Tap(const engine::GameObject& go) {
        const engine::Vec2 at = scenes::bot::ScreenCentreOf(go);
        engine::Input::InjectTouch(5, engine::TouchPhase::Began, at);
        engine::Input::InjectTouch(5, engine::TouchPhase::Ended, at);
        stagmire_test::RunFrames(3);
    }
    static bool WaitForStep() {
        return FramesUntil([] { return Tour::Instance && Tour::Instance->waitingForTap(); }, 600);
    }
    static std::vector<std::string> Designs(const std::string& prefix) {
        std::vector<std::string> names;
        for (const engine::AnalyticsEvent& e : engine::GameAnalytics::Instance().RecentEvents())
            if (e.type == "design" && e.name.rfind(prefix, 0) == 0) names.push_back(e.name);
        return names;
    }
    static void SetProfile(int level, int cash, int starts) {
        auto& store = engine::KeyValueStore::Profile();
        store.SetInt("StagmireLevel", level);
        store.SetInt("StagmireCash", cash);
        store.SetInt("CustomIndex", starts);
    }
    bool Logged(const std::string& part) const {
        for (const std::string& e : errors_)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> errors_;
};

// Every step of every tour in the content, against the menu as built and opened: its control is
// there and carries a button, its panel and hint are there. Run again after the menu changes.
TEST_F(MenuTourTest, EveryStepOfTheContentIsFoundInTheBuiltMenu) {
    ASSERT_NE(scenes::menu::LoadTourContent(), nullptr) << "content/tutorials.xml reads without errors";
    OpenMenu();
    ASSERT_NE(Tour::Instance, nullptr);
    ASSERT_GE(Tour::Instance->levels.size(), 2u);
    for (const Tour::Level& tour : Tour::Instance->levels) {
        EXPECT_FALSE(tour.steps.empty()) << tour.Name;
        for (const engine::Ref<HX::TutorialStep>& ref : tour.steps) {
            HX::TutorialStep* step = ref.get();
            ASSERT_NE(step, nullptr);
            SCOPED_TRACE(tour.Name + " " + step->Name + " (" + step->source + ")");
            std::string problem;
            EXPECT_TRUE(step->Resolve(problem)) << problem;
            EXPECT_NE(step->TapTarget(), nullptr);
            EXPECT_EQ(step->panel.get() != nullptr, !step->panelPath.empty());
            EXPECT_EQ(step->hint.get() != nullptr, !step->hintPath.empty());
            if (step->panel.get() && step->button.get()) {
                EXPECT_TRUE(step->button.get()->transform()->IsChildOf(*step->panel.get()))
                    << "the control sits on its panel";
            }
        }
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A new player's tour, step by step through real taps: each highlighted control takes the tap and
// does its job; the top bar, a sibling and a control on the panel behind take none.
TEST_F(MenuTourTest, TheFirstTourLeadsThroughEachControlAndFencesOffTheRest) {
    struct Case {
        const char* step;
        const char* control;
        std::vector<const char*> blocked;  // a top-bar button, a sibling, a control behind
        bool panelBlocker;
        bool scroller;
        Type after;
    };
    const Case cases[] = {
        {"Play",
         "Screens/MainScreen/Play",
         {"TopBar/Exit", "Screens/MainScreen/Store", "Screens/MainScreen/RateUs",
          "Screens/MainScreen/DailyBonus", "Screens/MainScreen/PrizeWheel"},
         false,
         false,
         Type::Mode},
        {"Mode",
         "Screens/ModeScreen/Mode_0",
         {"TopBar/Back", "Screens/ModeScreen/Mode_1/DinoUnlock/UnlockDinoVideo"},
         false,
         false,
         Type::Level},
        {"Level",
         "Screens/LevelScreen/LevelList/ViewContainer/Card_0",
         {"TopBar/Back", "Screens/LevelScreen/LevelList/ViewContainer/Card_1/WatchVideoToUnlockLevel",
          "Screens/LevelScreen/LevelList/ViewContainer/Card_3"},
         true,
         true,
         Type::Weapon},
        {"Next",
         "Screens/WeaponScreen/Panel/Actions/Next",
         {"TopBar/Back", "Screens/WeaponScreen/Panel/Actions/Upgrade", "Screens/WeaponScreen/Panel/Inspect",
          "Screens/WeaponScreen/Panel/StripArea/Strip/Slot3"},
         true,
         false,
         Type::Weapon},  // Next launches: the screen stays until the loading screen
    };
    Menu& menu = OpenMenu();
    Tour& tour = *Tour::Instance;
    ASSERT_TRUE(tour.running());
    EXPECT_EQ(Tour::GetIndex(), 1);
    auto* list = At("Screens/LevelScreen/LevelList")->GetComponent<engine::ui::ScrollRect>();
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.step);
        ASSERT_TRUE(WaitForStep());
        stagmire_test::RunFrames(2);  // the hit lists follow the moved blockers
        engine::GameObject* control = At(c.control);
        ASSERT_EQ(tour.current->Name, c.step);
        ASSERT_TRUE(control->activeInHierarchy());
        EXPECT_EQ(scenes::bot::CoverOf(*control), "") << "the highlighted control takes the tap";

        // The indicator frames the control exactly and shows its picture; the frame keeps its own.
        engine::ui::RectTransform* frame = tour.indicator.get();
        ASSERT_TRUE(frame->gameObject()->activeInHierarchy());
        EXPECT_EQ(frame->transform()->parent(), control->transform());
        engine::Vec3 a[4], b[4];
        frame->GetWorldCorners(a);
        engine::ui::RectTransform::Of(control)->GetWorldCorners(b);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(glm::length(a[i] - b[i]), 0.0f, 0.01f) << "corner " << i;
        auto* picture =
            frame->transform()->Find("Glow/Picture")->gameObject()->GetComponent<engine::ui::Image>();
        EXPECT_EQ(picture->sprite, control->GetComponent<engine::ui::Image>()->sprite);
        EXPECT_NE(frame->gameObject()->GetComponent<engine::ui::Image>()->sprite, picture->sprite);
        EXPECT_TRUE(tour.current->hint.get()->activeInHierarchy());

        EXPECT_TRUE(tour.topBarBlocker.get()->gameObject()->activeSelf());
        EXPECT_TRUE(tour.tabBlocker.get()->gameObject()->activeSelf());
        EXPECT_EQ(tour.panelBlocker.get()->gameObject()->activeSelf(), c.panelBlocker) << "singleBlocker";
        EXPECT_EQ(list->dragEnabled, !c.scroller) << "a scroller step pins the list";

        for (const char* path : c.blocked) {
            engine::GameObject* other = At(path);
            ASSERT_TRUE(other->activeInHierarchy()) << path;
            engine::GameObject* top = TopAt(*other);
            EXPECT_TRUE(top == tour.topBarBlocker.get()->gameObject() ||
                        top == tour.tabBlocker.get()->gameObject() ||
                        top == tour.panelBlocker.get()->gameObject())
                << path << " is under " << (top ? top->name : "nothing");
        }
        // A tap beside the control does nothing at all.
        const Type before = menu.currentScreen;
        Tap(*At(c.blocked[1]));
        EXPECT_EQ(menu.currentScreen, before);
        EXPECT_EQ(tour.current->Name, c.step);

        Tap(*control);
        EXPECT_FALSE(tour.waitingForTap());
        EXPECT_FALSE(frame->gameObject()->activeSelf());
        EXPECT_FALSE(tour.current->hint.get()->activeSelf());
        EXPECT_TRUE(list->dragEnabled) << "the list is free again after the tap";
        EXPECT_EQ(menu.currentScreen, c.after);
        // Between two steps the screens stay fenced: the next control waits for its own step.
        if (k + 1 < std::size(cases)) {
            EXPECT_NE(scenes::bot::CoverOf(*At(cases[k + 1].control)), "")
                << "the next control before its step";
        }
    }
    EXPECT_TRUE(menu.launching()) << "Next launched the hunt";
    ASSERT_TRUE(FramesUntil([&] { return !tour.running(); }, 60));
    EXPECT_FALSE(tour.topBarBlocker.get()->gameObject()->activeSelf());
    EXPECT_FALSE(tour.tabBlocker.get()->gameObject()->activeSelf());
    EXPECT_FALSE(tour.panelBlocker.get()->gameObject()->activeSelf());
    EXPECT_EQ(Tour::GetIndex(), 0);
    EXPECT_FALSE(Tour::TutorialEnd()) << "the next level has its own tour";
    EXPECT_EQ(Designs("Tutorial0_"), (std::vector<std::string>{"Tutorial0_Play", "Tutorial0_Mode",
                                                               "Tutorial0_Level", "Tutorial0_Next"}));
}

// Each start of a tour counts; cash below the tour's price is topped up to the price times the
// starts so far (so a second start gives twice the price), cash at or above it is left alone. The
// second tour (after the first win) needs the rifle's first upgrade.
TEST_F(MenuTourTest, AStartCountsAndTopsUpTheCashTheTourNeeds) {
    struct Case {
        int cash, startsBefore;
        int starts, cashAfter;
    };
    const Case cases[] = {
        {100, 0, 1, 300}, {100, 1, 2, 600}, {299, 0, 1, 300}, {300, 0, 1, 300}, {5000, 3, 4, 5000}};
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE("cash " + std::to_string(c.cash) + ", started " + std::to_string(c.startsBefore));
        SetProfile(1, c.cash, c.startsBefore);
        engine::SceneManager::LoadSceneNow(scenes::kMenuScene);
        stagmire_test::RunFrames(60);
        ASSERT_TRUE(Tour::Instance && Tour::Instance->running());
        EXPECT_EQ(Tour::Instance->level->Name, "FirstUpgrade");
        EXPECT_EQ(Tour::GetIndex(), c.starts);
        EXPECT_EQ(Game().Cash(), c.cashAfter);
        EXPECT_EQ(Menu::Instance->cashText->text,
                  HX::Controller::GetArrangeAmount(std::to_string(c.cashAfter)));
    }
}

// A tour left in mid-way starts again from its first step at the next visit.
TEST_F(MenuTourTest, ATourLeftUnfinishedStartsAgainFromItsFirstStep) {
    OpenMenu();
    ASSERT_TRUE(WaitForStep());
    Tap(*At("Screens/MainScreen/Play"));
    ASSERT_TRUE(WaitForStep());
    EXPECT_EQ(Tour::Instance->current->Name, "Mode");
    engine::SceneManager::LoadSceneNow(scenes::kMenuScene);
    ASSERT_TRUE(WaitForStep());
    EXPECT_EQ(Tour::Instance->current->Name, "Play");
    EXPECT_EQ(Tour::GetIndex(), 2);
    EXPECT_EQ(Game().Cash(), 100) << "the first tour needs no cash";
}

// A level without a tour blocks nothing and marks the tour as done, with one event for good.
TEST_F(MenuTourTest, ALevelWithoutATourMarksTheTourDoneOnce) {
    SetProfile(2, 100, 0);
    OpenMenu();
    ASSERT_NE(Tour::Instance, nullptr);
    EXPECT_FALSE(Tour::Instance->running());
    EXPECT_TRUE(Tour::TutorialEnd());
    EXPECT_FALSE(Tour::Instance->topBarBlocker.get()->gameObject()->activeSelf());
    EXPECT_FALSE(Tour::Instance->tabBlocker.get()->gameObject()->activeSelf());
    EXPECT_EQ(scenes::bot::CoverOf(*At("Screens/MainScreen/Store")), "") << "the menu takes taps";
    engine::SceneManager::LoadSceneNow(scenes::kMenuScene);
    stagmire_test::RunFrames(30);
    EXPECT_EQ(Designs("Screen_Tutorial_End"), std::vector<std::string>{"Screen_Tutorial_End"});
    EXPECT_EQ(Tour::GetIndex(), 0);
}

// A step whose control is missing or has no button is a content error: logged, and the tour goes
// on with the next step instead of fencing the menu off for good.
TEST_F(MenuTourTest, AStepThatCannotBeShownIsLoggedAndSkipped) {
    struct Case {
        const char* path;
        const char* logged;
    };
    const Case cases[] = {
        {"MenuCanvas/Screens/ModeScreen/Mode_9", "no control at MenuCanvas/Screens/ModeScreen/Mode_9"},
        {"MenuCanvas/Screens/ModeScreen/HeadingBack", "has no button to tap"},
    };
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::SceneManager::LoadSceneNow(scenes::kMenuScene);
        engine::GameAnalytics::Instance().ClearRecentEvents();
        errors_.clear();
        ASSERT_TRUE(WaitForStep());
        Tour& tour = *Tour::Instance;
        tour.level->steps[1].get()->buttonPath = c.path;  // the mode step
        Tap(*At("Screens/MainScreen/Play"));
        ASSERT_TRUE(WaitForStep());
        EXPECT_EQ(tour.current->Name, "Level");
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_TRUE(Logged("tutorials.xml:")) << "the message says where the step is written";
        EXPECT_TRUE(Logged("; the step is skipped"));
        EXPECT_EQ(Designs("Tutorial0_"), (std::vector<std::string>{"Tutorial0_Play", "Tutorial0_Level"}));
        // The skipped step's screen is not fenced off: the player goes on by the menu itself.
        EXPECT_EQ(scenes::bot::CoverOf(*At("Screens/ModeScreen/Mode_0")), "");
    }
}

// What a step hides comes back when the next step starts, unless it was hidden already.
TEST_F(MenuTourTest, AStepsHiddenObjectComesBackAsItWas) {
    OpenMenu();
    ASSERT_TRUE(WaitForStep());
    Tour& tour = *Tour::Instance;
    engine::GameObject* store = At("Screens/MainScreen/Store");
    engine::GameObject* video = At("Screens/MainScreen/RemoveAds");
    video->SetActive(false);
    tour.level->steps[1].get()->disablePath = "MenuCanvas/Screens/MainScreen/Store";
    tour.level->steps[2].get()->disablePath = "MenuCanvas/Screens/MainScreen/RemoveAds";
    Tap(*At("Screens/MainScreen/Play"));
    ASSERT_TRUE(WaitForStep());
    EXPECT_FALSE(store->activeSelf()) << "hidden during its step";
    Tap(*At("Screens/ModeScreen/Mode_0"));
    ASSERT_TRUE(WaitForStep());
    EXPECT_TRUE(store->activeSelf()) << "back when the next step starts";
    Tap(*At("Screens/LevelScreen/LevelList/ViewContainer/Card_0"));
    ASSERT_TRUE(WaitForStep());
    EXPECT_FALSE(video->activeSelf()) << "it was hidden before its step";
}

// The indicator on a control without a picture of its own shows no picture, not the last one.
TEST_F(MenuTourTest, TheIndicatorOnAControlWithoutAPictureShowsNone) {
    OpenMenu();
    ASSERT_TRUE(WaitForStep());
    Tour& tour = *Tour::Instance;
    engine::GameObject* bare =
        engine::ui::CreateElement("Bare", engine::ui::RectTransform::Of(At("Screens/MainScreen")))
            ->gameObject();
    tour.AddEvent(bare, false);
    engine::GameObject* picture = tour.indicator.get()->transform()->Find("Glow/Picture")->gameObject();
    EXPECT_EQ(tour.indicator.get()->transform()->parent(), bare->transform());
    EXPECT_FALSE(picture->activeSelf());
    tour.AddEvent(At("Screens/MainScreen/Play"), false);
    EXPECT_TRUE(picture->activeSelf());
}

// The back key is a fenced-off control while the tour's screen shows; on a screen the tour does
// not lead to (the store, which the low-energy notice opens from the weapon screen) it is the way
// back, since the top bar's back button stays fenced off.
TEST_F(MenuTourTest, TheBackKeyIsFencedOffOnTheToursScreensOnly) {
    Menu& menu = OpenMenu();
    auto back = [] {
        engine::Input::SetButton("Cancel", true);
        stagmire_test::RunFrames(1);
        engine::Input::SetButton("Cancel", false);
        stagmire_test::RunFrames(2);
    };
    ASSERT_TRUE(WaitForStep());
    Tap(*At("Screens/MainScreen/Play"));
    ASSERT_TRUE(WaitForStep());
    back();
    EXPECT_EQ(menu.currentScreen, Type::Mode);
    Tap(*At("Screens/ModeScreen/Mode_0"));
    ASSERT_TRUE(WaitForStep());
    Tap(*At("Screens/LevelScreen/LevelList/ViewContainer/Card_0"));
    ASSERT_TRUE(WaitForStep());
    ASSERT_EQ(menu.currentScreen, Type::Weapon);
    menu.OnStoreButton();
    stagmire_test::RunFrames(30);
    EXPECT_NE(scenes::bot::CoverOf(*At("TopBar/Back")), "");
    back();
    EXPECT_EQ(menu.currentScreen, Type::Weapon) << "back from the store to the step's screen";
    EXPECT_EQ(Tour::Instance->current->Name, "Next");
}

}  // namespace
