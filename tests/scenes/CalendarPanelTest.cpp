// The menu's daily bonus calendar as the game builds it: which tile is today's, the claim, the
// countdown, and the tiles shown one by one.

#include <gtest/gtest.h>

#include <optional>

#include "meta/DailyBonus.h"
#include "platform/text/DateTime.h"
#include "platform/ui/Text.h"
#include "scenes/MenuFixture.h"

namespace {

using HX::Reward::DailyBonus;
using HX::Reward::DailyBonusItem;
// Ends with a slash, so a tile's path is this plus its name, such as "Day_3".
const std::string kTiles = "MenuCanvas/Calendar/Panel/Window/Tiles/";
// Counted from 1: 334 days up to the end of November plus 25 gives 359.
constexpr int kToday = 359;  // 2026-12-25

// Runs the menu at a fixed moment. The tests write the store keys first and then call OpenMenu,
// because the calendar takes its state from the store when the menu opens.
class CalendarPanelTest : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        SetClock("2026-12-25T10:15:30.0000000+01:00");
    }
    // The clock source and the local offset are static and would outlive the test, so both are
    // cleared here.
    void TearDown() override {
        engine::Clock::SetSource({});
        engine::Clock::SetLocalOffsetMinutes(std::nullopt);
        MenuFixture::TearDown();
    }
    // The lambda keeps its own copy of the time, so the clock stands still and stays valid after
    // this returns. The local offset is taken from the same text (+01:00 gives 60 minutes), so the
    // local day is the day written in it.
    static void SetClock(const std::string& text) {
        engine::DateTime now;
        ASSERT_TRUE(engine::DateTime::ParseRoundTrip(text, now));
        engine::Clock::SetSource([now] { return now; });
        engine::Clock::SetLocalOffsetMinutes(now.OffsetMinutes());
    }
    static engine::KeyValueStore& Store() { return engine::KeyValueStore::Profile(); }
    // Needs an open menu and an index from 0 to 6.
    static DailyBonusItem& Tile(int i) {
        return *engine::GameObject::FindPath(kTiles + "Day_" + std::to_string(i))
                    ->GetComponent<DailyBonusItem>();
    }
    // A missing object counts as not active, and so does one whose parent is hidden.
    static bool Active(const std::string& path) {
        engine::GameObject* o = engine::GameObject::FindPath(path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(CalendarPanelTest, TodaysTile) {
    struct Case {
        const char* what;
        std::optional<int> nextDay;    // under "2026"
        std::optional<int> lastIndex;  // "RewardIndex"
        bool hasReward;
        int index;
    };
    // The "2026" key holds the first day on which a claim is possible again. With 360 stored on
    // day 359 nothing is due and the index stays at the last claimed entry; with 356 or 359 a
    // reward is due and the index moves on by one, wrapping from 6 to 0. A negative RewardIndex
    // ends up as 0 either way.
    const Case cases[] = {
        {"first run", std::nullopt, std::nullopt, true, 0},
        {"claimed today", kToday + 1, 2, false, 2},
        {"days skipped", kToday - 3, 2, true, 3},
        {"entry 6 of 7, then 0", kToday, 6, true, 0},
        {"new year: last year's key is not read", std::nullopt, 4, true, 5},
        {"negative RewardIndex", kToday, -5, true, 0},
        {"negative RewardIndex, claimed today", kToday + 1, -5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keys left by the case before would stand in for the ones this case leaves out. The wipe
        // takes PPAccepted too, so it is written again.
        Store().DeleteAll();
        Store().SetString("PPAccepted", "Yes");
        // 400 lies after day 359, so if this key were read, the cases without a "2026" key would
        // show nothing due.
        Store().SetInt("2025", 400);  // a key of an earlier year
        if (c.nextDay) Store().SetInt("2026", *c.nextDay);
        if (c.lastIndex) Store().SetInt(DailyBonus::IndexString, *c.lastIndex);
        OpenMenu();
        const DailyBonus& bonus = *DailyBonus::Instance;
        EXPECT_EQ(bonus.HasReward, c.hasReward);
        EXPECT_EQ(bonus.rewardIndex, c.index);
        ASSERT_EQ(bonus.groupList.size(), 7u);
        for (int i = 0; i < 7; ++i) {
            const bool claimable = c.hasReward && i == c.index;
            // With index 2 already claimed, tiles 0 to 2 are collected and none is claimable; with
            // index 3 due, tiles 0 to 2 are collected and tile 3 is claimable.
            const bool collected = i < c.index || (i == c.index && !c.hasReward);
            EXPECT_EQ(Tile(i).claim->activeSelf(), claimable) << i;
            EXPECT_EQ(Tile(i).claimed->activeSelf(), collected) << i;
            EXPECT_EQ(Tile(i).gameObject()->GetComponent<engine::ui::Button>()->interactable, claimable) << i;
            EXPECT_FLOAT_EQ(Tile(i).transform()->localScale().x, claimable ? 1.12f : 1.0f) << i;
        }
    }
}

TEST_F(CalendarPanelTest, TheClaimCreditsTodaysEntryAndStoresTheNextDay) {
    Store().SetInt(DailyBonus::IndexString, 1);
    Store().SetInt("StagmireCash", 100);
    OpenMenu();
    PressAt("MenuCanvas/Screens/MainScreen/DailyBonus");
    // One second of frames, enough for the tiles that appear one by one to be there before they
    // are pressed.
    engine::FrameLoop::Run(60, 1.0 / 60.0);
    EXPECT_EQ(engine::GameObject::FindPath("MenuCanvas/Calendar/Panel/Window/NextRewardTime")
                  ->GetComponent<engine::ui::Text>()
                  ->text,
              "Claim Your Reward");
    EXPECT_EQ(Tile(2).reward->text, "250/Cash");
    PressAt(kTiles + "Day_3");  // not today's: nothing
    EXPECT_EQ(Game().Cash(), 100);
    PressAt(kTiles + "Day_2");
    EXPECT_EQ(Game().Cash(), 350);
    EXPECT_EQ(Store().GetInt(DailyBonus::IndexString), 2);
    EXPECT_EQ(Store().GetInt("2026"), kToday + 1);
    EXPECT_TRUE(Tile(2).claimed->activeSelf());
    PressAt(kTiles + "Day_2");
    EXPECT_EQ(Game().Cash(), 350) << "once";
    // The countdown is read after one more frame. It runs to local midnight: 24:00:00 less
    // 10:15:30 is 13:44:30.
    engine::FrameLoop::Step(1.0 / 60.0);
    EXPECT_EQ(engine::GameObject::FindPath("MenuCanvas/Calendar/Panel/Window/NextRewardTime")
                  ->GetComponent<engine::ui::Text>()
                  ->text,
              "13:44:30");
    // An energy day adds energy.
    Store().SetInt("2026", kToday);
    Store().SetInt("StagmireEnergy", 4);
    // Day 359 in "2026" makes a reward due again without moving the clock. The index stored by the
    // claim above is 2, so Day_3 is today's tile, and its 3 energy turns 4 into 7.
    OpenMenu();
    PressAt("MenuCanvas/Screens/MainScreen/DailyBonus");
    engine::FrameLoop::Run(60, 1.0 / 60.0);
    PressAt(kTiles + "Day_3");
    EXPECT_EQ(Game().Energy(), 7);
}

TEST_F(CalendarPanelTest, OpeningShowsTheTilesOneByOne) {
    OpenMenu();
    PressAt("MenuCanvas/Screens/MainScreen/DailyBonus");
    EXPECT_TRUE(Active("MenuCanvas/Calendar/Panel"));
    EXPECT_TRUE(Active(kTiles + "Day_0"));
    EXPECT_FALSE(Active(kTiles + "Day_6"));
    engine::FrameLoop::Run(60, 1.0 / 60.0);
    EXPECT_TRUE(Active(kTiles + "Day_6"));
    PressAt("MenuCanvas/Calendar/Panel/Window/Close");
    EXPECT_FALSE(Active("MenuCanvas/Calendar/Panel"));
}

}  // namespace
