// The menu's prize wheel as the game builds it: its wedges and slots drawn from the slot table,
// opened from the main screen, and the year key it shares with the daily bonus calendar.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "meta/DailyBonus.h"
#include "meta/MagicWheelManager.h"
#include "meta/MetaData.h"
#include "platform/input/Input.h"
#include "platform/object/Transform.h"
#include "platform/text/DateTime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/MenuFixture.h"

namespace {

using HX::Reward::DailyBonus;
using HX::Wheel::MagicWheelManager;
const std::string kWheel = "MenuCanvas/PrizeWheel";
const std::string kTiles = "MenuCanvas/Calendar/Panel/Window/Tiles/";

class WheelPanelTest : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        engine::DateTime now = engine::DateTime::Local(60, 2026, 12, 25, 10, 15, 30);
        engine::Clock::SetSource([now] { return now; });
        engine::Clock::SetLocalOffsetMinutes(60);
    }
    void TearDown() override {
        engine::Clock::SetSource({});
        engine::Clock::SetLocalOffsetMinutes(std::nullopt);
        MenuFixture::TearDown();
    }
    static engine::KeyValueStore& Store() { return engine::KeyValueStore::Profile(); }
    static MagicWheelManager& Wheel() {
        return *engine::GameObject::FindPath(kWheel)->GetComponent<MagicWheelManager>();
    }
    static void OpenWheel() {
        PressAt("MenuCanvas/Screens/MainScreen/PrizeWheel");
        engine::FrameLoop::Run(2, 1.0 / 60.0);
    }
    static void OpenCalendar() {
        PressAt("MenuCanvas/Screens/MainScreen/DailyBonus");
        engine::FrameLoop::Run(60, 1.0 / 60.0);
    }
};

TEST_F(WheelPanelTest, EachSlotComesUnderThePointerInsideItsOwnWedge) {
    OpenMenu();
    OpenWheel();
    MagicWheelManager& m = Wheel();
    const auto& slots = HX::MetaContent().wheel;
    ASSERT_EQ(m.items.size(), slots.size());
    engine::Transform* wheel = m.wheel->transform();
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_FLOAT_EQ(m.items[i].angle, slots[i].angle);
        // Turned to the slot's angle, the slot stands straight above the wheel's centre.
        wheel->SetEulerAngles({0.0f, 0.0f, slots[i].angle});
        const engine::Vec3 centre = wheel->position();
        const engine::Vec3 at = m.items[i].transformInWheel->position();
        EXPECT_NEAR(at.x, centre.x, 0.5f);
        EXPECT_GT(at.y, centre.y);
        // Its wedge spans the same direction (clockwise from the wheel's top).
        const auto* wedge =
            wheel->Find("Wedge_" + std::to_string(i))->gameObject()->GetComponent<engine::ui::Image>();
        const float from = std::fmod(360.0f - wedge->transform()->localEulerAngles().z, 360.0f);
        const float width = wedge->fillAmount * 360.0f;
        const float offset = std::fmod(slots[i].angle - from + 720.0f, 360.0f);
        EXPECT_GT(offset, 0.0f);
        EXPECT_LT(offset, width);
    }
}

TEST_F(WheelPanelTest, FreeSpinFromTheMainScreenCreditsTheCard) {
    Store().SetInt("StagmireCash", 100);
    OpenMenu();
    OpenWheel();
    ASSERT_TRUE(Wheel().IsFreeSpin);
    EXPECT_EQ(Wheel().freeText->text, "Play");
    PressAt(kWheel + "/Window/Free");
    engine::FrameLoop::Run(250, 1.0 / 60.0);
    ASSERT_TRUE(Wheel().rewardCard->activeInHierarchy());
    const MagicWheelManager::Item& prize = *Wheel().currentItem;
    const int cash = prize.type == MagicWheelManager::RewardType::Cash ? prize.reward : 0;
    EXPECT_EQ(Game().Cash(), 100 + cash);
    EXPECT_EQ(Wheel().freeText->text, "13:44:30");
    PressAt(kWheel + "/Window/Card/Claim");
    EXPECT_FALSE(Wheel().rewardCard->activeInHierarchy());
    PressAt(kWheel + "/Window/Close");
    EXPECT_FALSE(engine::GameObject::FindPath(kWheel)->activeInHierarchy());
}

TEST_F(WheelPanelTest, EscapeClosesTheDailyPanelsBeforeItLeavesTheMainScreen) {
    Store().SetInt("StagmireLevel", 3);  // past the menu tour, which holds the key for itself
    OpenMenu();
    auto escape = [] {
        engine::Input::SetButton("Cancel", true);
        engine::FrameLoop::Step(1.0 / 60.0);
        engine::Input::SetButton("Cancel", false);
        engine::FrameLoop::Step(1.0 / 60.0);
    };
    OpenWheel();
    escape();
    EXPECT_FALSE(engine::GameObject::FindPath(kWheel)->activeInHierarchy());
    OpenCalendar();
    escape();
    EXPECT_FALSE(engine::GameObject::FindPath("MenuCanvas/Calendar/Panel")->activeInHierarchy());
    EXPECT_EQ(Menu::Instance->currentScreen, Type::Main);
    escape();
    EXPECT_EQ(Menu::Instance->currentScreen, Type::Exit) << "then the key is the back button again";
}

// Both features keep their next day under the year's key, so each spends the other's day.
TEST_F(WheelPanelTest, TheWheelAndTheCalendarShareTheYearKey) {
    // The calendar first: its claim takes the wheel's free spin too.
    OpenMenu();
    OpenCalendar();
    PressAt(kTiles + "Day_0");
    EXPECT_EQ(Store().GetInt("2026"), 360);
    OpenWheel();
    EXPECT_FALSE(Wheel().IsFreeSpin);

    // The wheel first: opening it spends the day. The calendar read its day with the menu and
    // still offers it in this visit; the next visit it does not.
    Store().DeleteAll();
    Store().SetString("PPAccepted", "Yes");
    OpenMenu();
    OpenWheel();
    EXPECT_TRUE(Wheel().IsFreeSpin);
    EXPECT_TRUE(DailyBonus::Instance->HasReward);
    OpenCalendar();
    PressAt(kTiles + "Day_0");
    EXPECT_EQ(Store().GetInt(DailyBonus::IndexString), 0);
    Store().DeleteKey(DailyBonus::IndexString);
    Store().SetInt("2026", 360);
    OpenMenu();
    EXPECT_FALSE(DailyBonus::Instance->HasReward);
}

}  // namespace
