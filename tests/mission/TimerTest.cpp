#include <gtest/gtest.h>

#include "mission/MissionFixture.h"

namespace HX::test {
namespace {

// The game's own form, kept on purpose: no leading zero on the seconds ("1:9" for 69 s).
TEST(TimerLabel, ShowsMinutesAndSecondsAsPlainIntegers) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : {Case{90, "1:30"}, Case{65, "1:5"}, Case{69, "1:9"}, Case{59.7, "0:59"},
                          Case{0, "0:0"}, Case{-0.4, "0:0"}, Case{3600 + 61, "1:1"}}) {
        EXPECT_EQ(Timer::FormatSpan(c.seconds), c.text) << c.seconds;
    }
}

class TimerTest : public MissionTest {
  protected:
    // A 30-second hunt, started.
    void StartHunt() {
        Start({.levelTime = 30, .spawns = {TargetAt(0, -20)}});
        controller->OnStartGame();
    }
    bool ShowsEnd() const { return clockLabel->text == "END"; }
};

// The label reaches 0:0 about 30 s into the hunt and shows END about a second later; the
// waits may slip by a frame each, so the times are checked as ranges.
TEST_F(TimerTest, RunningOutFailsTheMission) {
    StartHunt();
    const double huntStart = engine::Time::time();
    RunSeconds(29.0);
    EXPECT_FALSE(controller->IsGameEnd);
    std::string before;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (ShowsEnd()) return true;
            before = clockLabel->text;
            return false;
        },
        4.0));
    EXPECT_EQ(before, "0:0");
    const double endAt = engine::Time::time() - huntStart;
    EXPECT_GT(endAt, 30.4);
    EXPECT_LT(endAt, 32.5);
    EXPECT_TRUE(controller->IsGameEnd);
    EXPECT_FALSE(controller->IsGameWin);
    EXPECT_EQ(controller->endReason, EndReason::TimeUp);
    RunSeconds(1.45);
    EXPECT_FALSE(Ended());
    RunSeconds(0.1);
    EXPECT_TRUE(Ended());
}

TEST_F(TimerTest, StandsStillWhilePaused) {
    StartHunt();
    RunSeconds(10.0);
    engine::Time::SetTimeScale(0.0);
    RunSeconds(30.0);
    engine::Time::SetTimeScale(1.0);
    EXPECT_FALSE(controller->IsGameEnd);
    EXPECT_FALSE(ShowsEnd());
}

TEST_F(TimerTest, RunningOutUnderTheBulletCameraJustStops) {
    StartHunt();
    RunSeconds(29.0);
    bulletCamera->IsPlay = true;
    RunSeconds(5.0);
    EXPECT_EQ(clockLabel->text, "0:0");
    EXPECT_FALSE(controller->IsGameEnd);
}

TEST_F(TimerTest, RunningOutAfterAWinShowsEndButTheWinStands) {
    StartHunt();
    RunSeconds(29.0);
    Shoot(AnimalAt(0), BodyPart::Main);
    ASSERT_TRUE(controller->IsGameWin);
    ASSERT_TRUE(RunUntil([&] { return ShowsEnd(); }, 2.9));
    EXPECT_TRUE(controller->IsGameWin);
    RunSeconds(1.5);
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(controller->IsGameWin);
}

}  // namespace
}  // namespace HX::test
