// The menu's daily reward popup as the game builds it: shown by the start routine when a reward
// is due, granting the reward of its day once, and its test buttons.

#include <gtest/gtest.h>

#include <optional>

#include "meta/DailyReward.h"
#include "platform/text/DateTime.h"
#include "platform/text/Log.h"
#include "scenes/MenuFixture.h"

namespace {

using HX::Reward::DailyReward;
const std::string kPopup = "MenuCanvas/DailyReward";

// Opens the menu two hours after the last claim but on the next date, so a reward is due although
// far less than 24 hours have passed. Tests that want another state overwrite the store keys
// before OpenMenu.
class DailyPopupTest : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Claimed last at 23:00, the menu opens at 01:00 the next day.
        engine::DateTime now;
        ASSERT_TRUE(engine::DateTime::ParseRoundTrip("2026-12-25T01:00:00.0000000+01:00", now));
        engine::Clock::SetSource([now] { return now; });
        engine::Clock::SetLocalOffsetMinutes(60);
        Store().SetString(DailyReward::LAST_REWARD_TIME, "2026-12-24T23:00:00.0000000+01:00");
    }
    // Undoes the static settings for the clock and the log. The console level is put back here
    // because the test of the debug buttons raises it.
    void TearDown() override {
        engine::Clock::SetSource({});
        engine::Clock::SetLocalOffsetMinutes(std::nullopt);
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        MenuFixture::TearDown();
    }
    static engine::KeyValueStore& Store() { return engine::KeyValueStore::Profile(); }
    static bool Active(const std::string& path) {
        engine::GameObject* o = engine::GameObject::FindPath(path);
        return o && o->activeInHierarchy();
    }
    // False for a missing object. It reads only the button's interactable flag, so a hidden button
    // can still count as clickable; the object must have a Button.
    static bool Clickable(const std::string& path) {
        engine::GameObject* o = engine::GameObject::FindPath(path);
        return o && o->GetComponent<engine::ui::Button>()->interactable;
    }
};

TEST_F(DailyPopupTest, EachDayGrantsItsRewardOnce) {
    struct Case {
        int index;
        int dinoMode;            // "StagmireDinoModeUnlock" before
        int cash, gold, energy;  // after the claim, from 100 cash, 10 gold, 25 energy
        const char* picture;
    };
    // The amounts are totals after the claim. Reward 1 adds 1000 cash to the 100, reward 3 adds 20
    // gold to the 10, and the fallback of reward 4 adds 40 gold. Reward 0 sets the energy to 10
    // even when that lowers it from 25.
    const Case cases[] = {
        {0, 0, 100, 10, 10, "Reward_0"},  // a refill to 10, not an addition
        {1, 0, 1100, 10, 25, "Reward_1"},  {2, 0, 150, 10, 25, "Reward_2"},
        {3, 0, 100, 30, 25, "Reward_3"},   {4, 0, 100, 10, 25, "Reward_4"},  // the dinosaur mode opens
        {4, 1, 100, 50, 25, "Fallback_4"},                                   // already open: its fallback
        {5, 0, 2600, 10, 25, "Reward_5"},  {6, 0, 100, 10, 30, "Reward_6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reward " + std::to_string(c.index) + (c.dinoMode ? " (mode open)" : ""));
        // In spite of its name, LAST_REWARD holds the index of the reward to grant next: with 4
        // stored the popup grants reward 4 and leaves 5.
        Store().SetInt(DailyReward::LAST_REWARD, c.index);
        Store().SetInt("StagmireDinoModeUnlock", c.dinoMode);
        // The claim of the previous case left nothing due, so the last claim is moved back to the
        // day before.
        Store().SetString(DailyReward::LAST_REWARD_TIME, "2026-12-24T23:00:00.0000000+01:00");
        Store().SetInt("StagmireCash", 100);
        Store().SetInt("StagmireGold", 10);
        Store().SetInt("StagmireEnergy", 25);
        OpenMenu();
        ASSERT_TRUE(Active(kPopup));
        // Only these four pictures are checked, so for rewards 1, 2, 3 and 5 all four must be
        // hidden. One side is made a std::string so that the text is compared and not the
        // pointers.
        for (const char* other : {"Reward_0", "Reward_4", "Fallback_4", "Reward_6"})
            EXPECT_EQ(Active(kPopup + "/Window/Rewards/" + other), std::string(other) == c.picture) << other;
        PressAt(kPopup + "/Window/Claim");
        EXPECT_EQ(Game().Cash(), c.cash);
        EXPECT_EQ(Game().Gold(), c.gold);
        EXPECT_EQ(Game().Energy(), c.energy);
        EXPECT_EQ(Store().GetInt(DailyReward::LAST_REWARD), c.index + 1);
        EXPECT_FALSE(Clickable(kPopup + "/Window/Claim"));
        if (c.index == 4) {
            // Holds for both cases of reward 4: the mode is either opened by this claim or was
            // open before it.
            EXPECT_EQ(Game().UnlockDinoMode(), 1);
            engine::GameObject* lock =
                engine::GameObject::FindPath("MenuCanvas/Screens/ModeScreen/Mode_1/DinoUnlock");
            ASSERT_NE(lock, nullptr);
            // activeSelf reads the lock's own flag; activeInHierarchy would also be false when
            // only the screen around it is hidden.
            EXPECT_FALSE(lock->activeSelf()) << "the live lock goes at once";
        }
        // A refused claim (the popup's handler run again) grants nothing more.
        engine::GameObject::FindPath(kPopup)->GetComponent<HX::Reward::DailyRewardClaim>()->OnClaimReward();
        // The direct call does not depend on the disabled button, so the balances stay the same
        // only if the handler itself refuses.
        EXPECT_EQ(Game().Cash(), c.cash);
        EXPECT_EQ(Game().Gold(), c.gold);
        EXPECT_EQ(Game().Energy(), c.energy);
        PressAt(kPopup + "/Window/Close");
        EXPECT_FALSE(Active(kPopup));
    }
}

TEST_F(DailyPopupTest, TheDinosaurDayAlsoSetsTheCardKeyOfTheSelectedEnvironment) {
    // Reward 4 is the one that opens the dinosaur mode.
    Store().SetInt(DailyReward::LAST_REWARD, 4);
    OpenMenu();
    const HX::Card& dino = Game().GetCard(HX::CardType::Dinosaur);
    PressAt(kPopup + "/Window/Claim");
    EXPECT_TRUE(dino.IsUnlocked());
    // The default of 0 makes a key that was never written fail the check.
    EXPECT_EQ(Store().GetInt(dino.getLevelID() + "_Unlocked", 0), 1);
}

TEST_F(DailyPopupTest, NothingDueNoPopup) {
    // Half an hour before the menu opens, on the same local date. In UTC the two times are 23:30
    // on the 24th and 00:00 on the 25th, so counting days in UTC would show the popup.
    Store().SetString(DailyReward::LAST_REWARD_TIME, "2026-12-25T00:30:00.0000000+01:00");
    OpenMenu();
    EXPECT_FALSE(Active(kPopup));
}

TEST_F(DailyPopupTest, TestButtonsShowWithVerboseAndMoveTheDay) {
    // Starts at the last reward of the cycle, so the next day has to wrap round to reward 0.
    Store().SetInt(DailyReward::LAST_REWARD, 6);
    engine::Log::SetConsoleLevel(engine::LogLevel::Debug);  // what --verbose does
    OpenMenu();
    ASSERT_TRUE(Active(kPopup + "/Window/Debug"));
    PressAt(kPopup + "/Window/Claim");
    // After the claim the hour button moves 01:00 only to 02:00 on the same date, so nothing is
    // due yet; the day button then makes the next reward due.
    PressAt(kPopup + "/Window/Debug/AdvanceHour");
    EXPECT_FALSE(Clickable(kPopup + "/Window/Claim"));
    PressAt(kPopup + "/Window/Debug/AdvanceDay");
    EXPECT_TRUE(Clickable(kPopup + "/Window/Claim"));
    EXPECT_TRUE(Active(kPopup + "/Window/Rewards/Reward_0")) << "after day 7 the cycle starts again";
    PressAt(kPopup + "/Window/Claim");
    // Reward 0 sets the energy to 10 whatever it was before.
    EXPECT_EQ(Game().Energy(), 10);
    PressAt(kPopup + "/Window/Debug/Reset");
    EXPECT_FALSE(Store().HasKey(DailyReward::LAST_REWARD));
}

}  // namespace
