// The level screen's mission panel: the environment carousel (which items an environment shows,
// the sweep-in and its 0.2 s window for card taps, the drawing order) and the environment tabs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/ControllerFixture.h"
#include "../core/RunFrames.h"
#include "menu/MissionAnimation.h"
#include "menu/MissionUI.h"
#include "menu/ScrollView.h"
#include "platform/object/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Coverflow.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace HX::test {
namespace {

namespace ui = engine::ui;
using stagmire_test::RunFrames;

// Environment 0 lists Deer once, 1 twice, 2 not at all; five candidate items A .. E.
class MissionUITest : public ControllerTest {
  protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Controller* game = CreateController();
        game->data.Cards.clear();
        Card deer;
        deer.Name = "Deer";
        deer.ID = 0;
        deer.TotalLevels = 4;
        deer.Environments = {0, 1};
        deer.UnlockedRank = {0};
        Card second = deer;  // a second Deer card, listed in environment 1 only
        second.Environments = {1};
        Card bear;
        bear.Name = "Bear";
        bear.ID = 1;
        bear.Environments = {0, 2};
        bear.UnlockedRank = {0};
        game->data.Cards = {deer, bear, second};

        canvas = ui::RectTransform::Of(ui::CreateCanvas("Canvas")->gameObject());
        mission = engine::GameObject::Create("MissionUI")->AddComponent<UI::MissionUI>();
        ui::RectTransform* area = ui::CreateElement("Carousel", canvas, {{0.5f, 0.5f}, {0, 0}, {1000, 300}});
        flow = area->gameObject()->AddComponent<ui::Coverflow>();
        view = area->gameObject()->AddComponent<UI::ScrollView>();
        view->scroller = flow;
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            engine::GameObject* item = engine::GameObject::Create(name, area->transform());
            item->AddComponent<UI::Cell>();
            view->mainItemsList.push_back(item->transform());
        }
        RunFrames(1);
    }

    std::string Shown() const {
        std::string s;
        for (const auto& item : view->items) s += item->name;
        return s;
    }
    // The items' names in drawing order (later draws over earlier).
    std::string DrawOrder() const {
        std::string s;
        for (engine::Transform* t : view->transform()->children()) s += t->gameObject()->name;
        return s;
    }

    ui::RectTransform* canvas = nullptr;
    UI::MissionUI* mission = nullptr;
    ui::Coverflow* flow = nullptr;
    UI::ScrollView* view = nullptr;
};

TEST_F(MissionUITest, AnEnvironmentShowsEveryItemOncePerDeerCardItListsAndSweepsIn) {
    struct Case {
        int environment;
        const char* items;
        float restsOn;  // Deer is unlocked and not completed: the last entry
    };
    const Case cases[] = {
        {0, "ABCDE", 4.0f},
        {1, "AABBCCDDEE", 9.0f},  // listed twice: every item twice, as the game always did
        {2, "", 0.0f},            // no Deer card: an empty carousel
        {0, "ABCDE", 4.0f},       // and back to a full one
    };
    for (const Case& c : cases) {
        view->SetEnvirItems(c.environment);
        EXPECT_EQ(Shown(), c.items) << "environment " << c.environment;
        ASSERT_EQ(view->entries().size(), view->items.size());
        for (size_t i = 0; i < view->entries().size(); ++i) {
            EXPECT_EQ(view->entries()[i].Message, "Cell " + std::to_string(i));
            EXPECT_EQ(view->entries()[i].Total, static_cast<int>(view->items.size()));
        }
        EXPECT_EQ(flow->totalCount(), static_cast<int>(view->items.size()));
        RunFrames(60);
        EXPECT_FLOAT_EQ(flow->position(), c.restsOn) << "environment " << c.environment;
        EXPECT_FALSE(mission->IsDelay);
    }
    // With the empty carousel nothing breaks: a selection and a tap on a cell do nothing.
    view->SetEnvirItems(2);
    view->OnSelection(3);
    view->SelectCell(1);
    RunFrames(30);
    EXPECT_EQ(flow->selectedIndex(), -1);
}

TEST_F(MissionUITest, ACompletedDeerCardSweepsTheCarouselBackToTheFirstItem) {
    Controller::Instance->data.Cards[0].TotalLevels = 0;  // completed
    view->SetEnvirItems(0);
    // Starts at the far end (the last item) and comes back to the first.
    RunFrames(6);
    EXPECT_GT(flow->position(), 1.0f);
    RunFrames(60);
    EXPECT_FLOAT_EQ(flow->position(), 0.0f);
}

TEST_F(MissionUITest, CardTapsAreIgnoredForTheFirstFifthOfASecondAfterARefill) {
    mission->currentCard = -1;
    view->SetEnvirItems(0);
    EXPECT_TRUE(mission->IsDelay);
    RunFrames(6);  // 0.1 s
    mission->OnCardSelected(4);
    EXPECT_EQ(mission->currentCard, -1);
    RunFrames(8);  // past 0.2 s
    EXPECT_FALSE(mission->IsDelay);
    mission->OnCardSelected(4);
    EXPECT_EQ(mission->currentCard, 4);
}

TEST_F(MissionUITest, TheSelectedItemDrawsOverTheOthersAndTheRestStackTowardIt) {
    view->SetEnvirItems(0);
    RunFrames(60);
    struct Case {
        int selected;
        const char* order;
    };
    const Case cases[] = {
        {2, "ABEDC"},  // A, B in order; then E, D (counted down from the end); C on top
        {0, "EDCBA"},
        {4, "ABCDE"},
        {7, "ABCDE"},  // past the end: the same items, C (7 mod 5) on top
    };
    for (const Case& c : cases) {
        view->OnSelection(c.selected);
        if (c.selected == 7) {
            EXPECT_EQ(DrawOrder().back(), 'C');
            continue;
        }
        EXPECT_EQ(DrawOrder(), c.order) << "selected " << c.selected;
    }
}

TEST_F(MissionUITest, ATabTapLiftsThatTabAndLinesTheOthersUpBelowThenBackRestoresThem) {
    auto* tabs = engine::GameObject::Create("Tabs")->AddComponent<UI::MissionAnimation>();
    auto slot = [](const char* name, engine::Vec3 at, float scale) {
        engine::Transform* t = engine::GameObject::Create(name)->transform();
        t->SetLocalPosition(at);
        t->SetLocalScale(engine::Vec3(scale));
        return t;
    };
    tabs->topPos = slot("Top", {0, 300, 0}, 1.2f);
    tabs->DownPos = {slot("Down0", {0, 100, 0}, 0.8f), slot("Down1", {0, 0, 0}, 0.8f)};
    for (int i = 0; i < 3; ++i) {
        UI::MissionAnimation::Mission tab;
        tab.animObj = slot("Tab", {0, -100.0f * i, 0}, 1.0f);
        tabs->mission.push_back(tab);
    }
    RunFrames(1);
    tabs->MissionClickAnimation(2);  // counted from 1: the middle tab
    // At speed 3 a move takes a third of a second of physics steps (0.02 s each, one per frame).
    RunFrames(10);
    EXPECT_TRUE(tabs->mission[1].animPlay);
    RunFrames(8);
    EXPECT_EQ(tabs->mission[1].animObj->localPosition(), engine::Vec3(0, 300, 0));
    EXPECT_EQ(tabs->mission[1].animObj->localScale(), engine::Vec3(1.2f));
    EXPECT_EQ(tabs->mission[0].animObj->localPosition(), engine::Vec3(0, 100, 0));
    EXPECT_EQ(tabs->mission[2].animObj->localPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(tabs->mission[2].animObj->localScale(), engine::Vec3(0.8f));
    EXPECT_FALSE(tabs->mission[0].animPlay);
    tabs->MisionBackAnimation();
    RunFrames(20);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->mission[i].animObj->localPosition(), engine::Vec3(0, -100.0f * i, 0));
        EXPECT_EQ(tabs->mission[i].animObj->localScale(), engine::Vec3(1.0f));
    }
    // Too few lower slots: the tab without one stays where it is.
    tabs->DownPos.pop_back();
    tabs->MissionClickAnimation(1);
    RunFrames(20);
    EXPECT_EQ(tabs->mission[0].animObj->localPosition(), engine::Vec3(0, 300, 0));
    EXPECT_EQ(tabs->mission[2].animObj->localPosition(), engine::Vec3(0, -200, 0));
    EXPECT_TRUE(LoggedStartingWith("MissionAnimation: no lower slot for tab 2"));
}

}  // namespace
}  // namespace HX::test
