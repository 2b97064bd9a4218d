// The daily claim's day rules on the injectable clock, and the claim itself.

#include "meta/DailyReward.h"

#include "meta/DailyBonus.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/ControllerFixture.h"
#include "platform/text/DateTime.h"

namespace HX::Reward {
namespace {

using engine::Clock;
using engine::DateTime;

// Each test decides what the clock says and what the store holds, and only then adds the
// component.
class DailyRewardTest : public test::ControllerTest {
  protected:
    void TearDown() override {
        // The clock's source and offset outlive the test; left in place they would fix the time
        // for the tests that follow.
        Clock::SetSource({});
        Clock::SetLocalOffsetMinutes(std::nullopt);
        test::ControllerTest::TearDown();
    }
    // The clock reads `now` (round-trip text, its offset the local one).
    static void SetNow(const std::string& text) {
        DateTime now;
        ASSERT_TRUE(DateTime::ParseRoundTrip(text, now)) << text;
        // Captured by value, because the source is called after this function has returned.
        Clock::SetSource([now] { return now; });
        Clock::SetLocalOffsetMinutes(now.OffsetMinutes());
    }
    // The component works out its state as it is added, so the store and the clock must be ready
    // before this call; no frame has to run.
    static DailyReward* Visit() {
        return engine::GameObject::Create("DailyRewardState")->AddComponent<DailyReward>();
    }
};

TEST_F(DailyRewardTest, DayRules) {
    struct Case {
        const char* what;
        const char* stored;  // "LastRewardTime"; null: absent
        // Empty leaves the key out of the store.
        std::optional<int> lastReward;
        const char* now;
        bool available;
        int index;
        bool rewritten;  // "LastRewardTime" now holds the visit's time
    };
    // Within one year a later wall day is enough: 23:00 to 01:00 is two hours and counts, 08:00 to
    // 20:00 is twelve and does not. Across new year the cases ask for a full 24 hours. Index 7,
    // left by claiming index 6, reads as 0 only once a reward is due. In the first offset case
    // just 30 minutes pass and in the second 75, yet only the first changes the wall day.
    const Case cases[] = {
        {"first run", nullptr, std::nullopt, "2026-12-24T23:00:00.0000000+01:00", false, 0, true},
        {"23:00 to 01:00", "2026-12-24T23:00:00.0000000+01:00", 1, "2026-12-25T01:00:00.0000000+01:00", true,
         1, false},
        {"08:00 to 20:00", "2026-12-24T08:00:00.0000000+01:00", 1, "2026-12-24T20:00:00.0000000+01:00", false,
         1, false},
        {"two days", "2026-12-22T08:00:00.0000000+01:00", 2, "2026-12-24T07:00:00.0000000+01:00", true, 2,
         false},
        {"new year before 24 h", "2026-12-31T23:00:00.0000000+01:00", 3, "2027-01-01T01:00:00.0000000+01:00",
         false, 3, false},
        {"new year at 24 h", "2026-12-31T23:00:00.0000000+01:00", 3, "2027-01-01T23:00:00.0000000+01:00",
         true, 3, false},
        {"clock back 10 h", "2026-12-24T20:00:00.0000000+01:00", 1, "2026-12-24T10:00:00.0000000+01:00",
         false, 1, false},
        {"clock back 30 h", "2026-12-25T20:00:00.0000000+01:00", 1, "2026-12-24T14:00:00.0000000+01:00", true,
         1, false},
        {"index 6 claimed: 7 reads 0", "2026-12-24T09:00:00.0000000+01:00", 7,
         "2026-12-25T09:00:00.0000000+01:00", true, 0, false},
        {"7 stays while nothing is due", "2026-12-24T09:00:00.0000000+01:00", 7,
         "2026-12-24T10:00:00.0000000+01:00", false, 7, false},
        {"index 6 due", "2026-12-24T09:00:00.0000000+01:00", 6, "2026-12-25T09:00:00.0000000+01:00", true, 6,
         false},
        {"corrupted text", "last tuesday", 2, "2026-12-24T12:00:00.0000000+01:00", false, 2, true},
        {"negative LastReward", "2026-12-23T09:00:00.0000000+01:00", -3, "2026-12-24T09:00:00.0000000+01:00",
         true, 0, false},
        // The wall days decide: the claim's own and the visit's, each at its offset.
        {"offset change", "2026-12-24T23:30:00.0000000+01:00", 1, "2026-12-25T01:00:00.0000000+02:00", true,
         1, false},
        {"offset change, same day", "2026-12-24T23:30:00.0000000+01:00", 1,
         "2026-12-24T23:45:00.0000000+00:00", false, 1, false},
    };
    for (const Case& c : cases) {
        // Keys that a case leaves out must be absent, not left over from the one before.
        Store().DeleteAll();
        if (c.stored) Store().SetString(DailyReward::LAST_REWARD_TIME, c.stored);
        if (c.lastReward) Store().SetInt(DailyReward::LAST_REWARD, *c.lastReward);
        SetNow(c.now);
        DailyReward* reward = Visit();
        EXPECT_EQ(reward->IsAvailable, c.available) << c.what;
        EXPECT_EQ(reward->RewardIndex, c.index) << c.what;
        // `stored` is null in the first-run case alone, and there `rewritten` selects `now`, so
        // null never reaches the string comparison.
        EXPECT_EQ(Store().GetString(DailyReward::LAST_REWARD_TIME), c.rewritten ? c.now : c.stored) << c.what;
        engine::Destroy(reward->gameObject());
        engine::FrameLoop::Step(1.0 / 60.0);
    }
    // Both messages come from cases in the table above: a bad value is logged and the visit goes
    // on.
    EXPECT_TRUE(LoggedStartingWith("profile: 'LastRewardTime' holds 'last tuesday', no round-trip time"));
    EXPECT_TRUE(LoggedStartingWith("profile: 'LastReward' holds -3, no reward index"));
}

TEST_F(DailyRewardTest, AClaimStoresTheVisitsTimeAndOnlyOnce) {
    Store().SetString(DailyReward::LAST_REWARD_TIME, "2026-12-24T23:00:00.0000000+01:00");
    // Index 6 is the last one, so the claim stores 7, and the wrap to 0 is left to the next visit
    // that has a reward due.
    Store().SetInt(DailyReward::LAST_REWARD, 6);
    SetNow("2026-12-25T01:00:00.0000000+01:00");
    CreateController();
    DailyReward* reward = Visit();
    ASSERT_TRUE(reward->IsAvailable);
    SetNow("2026-12-25T01:30:00.0000000+01:00");  // the tap comes later; the visit's time is stored
    EXPECT_TRUE(reward->ClaimPrize());
    EXPECT_EQ(Store().GetInt(DailyReward::LAST_REWARD), 7);
    EXPECT_EQ(Store().GetString(DailyReward::LAST_REWARD_TIME), "2026-12-25T01:00:00.0000000+01:00");
    EXPECT_FALSE(reward->IsAvailable);
    EXPECT_FALSE(reward->ClaimPrize()) << "a second claim is refused";
    EXPECT_EQ(Store().GetInt(DailyReward::LAST_REWARD), 7);
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"Screen_DailyReward"}));
    // The next day's visit offers index 0; the test buttons move the visit's time.
    reward->OnAdvanceHourClick();
    // One hour on is still 25 December, the day of the claim, so nothing is due; a further day
    // makes it the 26th.
    EXPECT_FALSE(reward->IsAvailable);
    reward->OnAdvanceDayClick();
    EXPECT_TRUE(reward->IsAvailable);
    EXPECT_EQ(reward->RewardIndex, 0);
    reward->OnResetClick();
    // Reset removes both keys, which puts the store back to what a first run finds.
    EXPECT_FALSE(Store().HasKey(DailyReward::LAST_REWARD));
    EXPECT_FALSE(Store().HasKey(DailyReward::LAST_REWARD_TIME));
}

}  // namespace
}  // namespace HX::Reward

namespace HX::Reward {
namespace {

TEST(DailyBonusCountdown, TimeToMidnight) {
    struct Case {
        int hour, minute, second, millisecond;
        const char* shown;
    };
    // What is left is midnight minus the time, with fractions of a second dropped: 24:00:00 -
    // 10:15:30 = 13:44:30, and the half second left at 23:59:59.5 shows as zero.
    const Case cases[] = {
        {10, 15, 30, 0, "13:44:30"},
        {23, 59, 59, 500, "00:00:00"},
        {0, 0, 0, 0, "00:00:00"},  // a whole day left reads as its hours part
        {0, 0, 1, 0, "23:59:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyBonus::TimeToMidnight(
                      engine::DateTime::Local(60, 2026, 12, 25, c.hour, c.minute, c.second, c.millisecond)),
                  c.shown);
}

}  // namespace
}  // namespace HX::Reward
