// The daily reward end to end: the real executable, headless, on profile files seeded and read
// back with SQLite, its wall clock set by --clock. Each run opens the menu as a player would.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/RunStagmire.h"

namespace {

using stagmire_test::RunResult;

class DailyRewardRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("stagmire-daily-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        profile_ = (dir_ / "profile.db").string();
        Exec(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN "
            "('int','float','string')), value NOT NULL) WITHOUT ROWID");
        // A returning player: consent given and past the levels of the menu tour.
        Put("PPAccepted", "'string'", "'Yes'");
        Put("StagmireLevel", "'int'", "3");
        Put("TutorialEnd", "'int'", "1");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void Exec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(profile_.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    void Put(const std::string& key, const std::string& kind, const std::string& value) {
        Exec("INSERT OR REPLACE INTO prefs VALUES('" + key + "', " + kind + ", " + value + ")");
    }
    std::string Read(const std::string& key) {
        sqlite3* db = nullptr;
        std::string out = "(none)";
        if (sqlite3_open(profile_.c_str(), &db) != SQLITE_OK) return out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    // The menu at `clock`; the script's lines follow once the main screen shows.
    RunResult Visit(const std::string& clock, const std::string& steps, const std::string& extra = "") {
        const std::filesystem::path file = dir_ / "steps.txt";
        std::ofstream(file) << "expect screen Main\nwait 1s\n" << steps;
        // Each run's analytics lines in a folder of their own. No ad fills: an app-open ad over the
        // menu would take a tap meant for it.
        std::filesystem::remove_all(dir_ / "home");
        const std::string home = (dir_ / "home").string();
        return stagmire_test::RunStagmire("--headless --profile " + profile_ + " --clock " + clock +
                                              " --script " + file.string() + " --sdk fill=0 " + extra,
                                          "XDG_DATA_HOME=" + home + " XDG_STATE_HOME=" + home);
    }
    // The design events the last run sent to the game-analytics service.
    std::vector<std::string> DesignEvents() {
        std::vector<std::string> out;
        for (const std::string& line : stagmire_test::AnalyticsLines(
                 (dir_ / "home" / "stagmire" / "analytics" / "game_analytics.jsonl").string()))
            if (line.rfind("design ", 0) == 0) out.push_back(line.substr(7));
        return out;
    }

    std::filesystem::path dir_;
    std::string profile_;
};

const char* kNoPopup = "expect inactive MenuCanvas/DailyReward\n";

TEST_F(DailyRewardRunTest, FirstRunThenNextDayThenSameDay) {
    // 1. The first run ever writes the time and offers nothing.
    RunResult run = Visit("2026-12-24T23:00:00.0000000+01:00", kNoPopup);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Read("LastRewardTime").rfind("2026-12-24T23:00:0", 0), 0u) << Read("LastRewardTime");

    // 2. 01:00 the next day: the popup with reward 0, and the claim refills energy to 10.
    Put("StagmireEnergy", "'int'", "25");
    run = Visit("2026-12-25T01:00:00.0000000+01:00",
                "expect active MenuCanvas/DailyReward/Window/Rewards/Reward_0\n"
                "tap MenuCanvas/DailyReward/Window/Claim\n"
                "tap MenuCanvas/DailyReward/Window/Close\n"
                "expect inactive MenuCanvas/DailyReward\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Read("StagmireEnergy"), "10");
    EXPECT_EQ(DesignEvents(),
              (std::vector<std::string>{"TutorialSplash", "Screen_Main", "Screen_DailyReward"}));
    EXPECT_EQ(Read("LastReward"), "1");
    EXPECT_EQ(Read("LastRewardTime").rfind("2026-12-25T01:00:0", 0), 0u) << Read("LastRewardTime");

    // 3. Later the same day: nothing.
    run = Visit("2026-12-25T18:00:00.0000000+01:00", kNoPopup);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"TutorialSplash", "Screen_Main"}));
    EXPECT_EQ(Read("LastReward"), "1");
}

TEST_F(DailyRewardRunTest, NewYearNeedsTheFullDay) {
    // 4. Dec 31 23:00, then Jan 1 01:00: the day of the year went back, and 24 hours have not passed.
    Put("LastRewardTime", "'string'", "'2026-12-31T23:00:00.0000000+01:00'");
    Put("LastReward", "'int'", "2");
    const RunResult run = Visit("2027-01-01T01:00:00.0000000+01:00", kNoPopup);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Read("LastRewardTime"), "2026-12-31T23:00:00.0000000+01:00");
}

TEST_F(DailyRewardRunTest, CorruptedTimeIsRewrittenAndTheNextDayOffersTheReward) {
    // 5. A text that is no time: no popup, the key rewritten; the day after, the popup.
    Put("LastRewardTime", "'string'", "'12/24/2026 11pm'");
    Put("LastReward", "'int'", "3");
    RunResult run = Visit("2026-12-24T23:00:00.0000000+01:00", kNoPopup);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Read("LastRewardTime").rfind("2026-12-24T23:00:0", 0), 0u) << Read("LastRewardTime");
    run = Visit("2026-12-25T08:00:00.0000000+01:00",
                "expect active MenuCanvas/DailyReward/Window/Rewards/Reward_3\n");
    EXPECT_EQ(run.status, 0) << run.output;
}

// The prize wheel at --seed 1: the free spin's card and its cash; the calendar, which read its day
// with the menu, still takes its claim in that visit. The next visit the free spin is spent.
TEST_F(DailyRewardRunTest, WheelAtSeedOne) {
    Put("StagmireCash", "'int'", "100");
    Put("LastRewardTime", "'string'", "'2026-12-25T09:00:00.0000000+01:00'");  // no popup in the way
    const std::string wheel = "MenuCanvas/PrizeWheel/Window/";
    RunResult run = Visit("2026-12-25T10:15:30.0000000+01:00",
                          "tap MenuCanvas/Screens/MainScreen/PrizeWheel\n"
                          "expect text " +
                              wheel +
                              "Free/FreeText \"Play\"\n"
                              "tap " +
                              wheel +
                              "Free\n"
                              "wait 4.5s\n"
                              "expect active " +
                              wheel +
                              "Card\n"
                              "expect text " +
                              wheel +
                              "Card/Title \"Cash\"\n"
                              "expect text " +
                              wheel +
                              "Card/Count \"300\"\n"
                              "tap " +
                              wheel +
                              "Card/Claim\n"
                              "tap " +
                              wheel +
                              "Close\n"
                              "tap MenuCanvas/Screens/MainScreen/DailyBonus\n"
                              "wait 1s\n"
                              "tap MenuCanvas/Calendar/Panel/Window/Tiles/Day_0\n"
                              "expect active MenuCanvas/Calendar/Panel/Window/Tiles/Day_0/Claimed\n",
                          "--seed 1");
    ASSERT_EQ(run.status, 0) << run.output;
    // The wheel and the calendar send no event of their own.
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"TutorialSplash", "Screen_Main"}));
    EXPECT_EQ(Read("StagmireCash"), "500");  // 100, the wheel's 300, the calendar's first day's 100
    EXPECT_EQ(Read("2026"), "360");
    EXPECT_EQ(Read("RewardIndex"), "0");

    run = Visit("2026-12-25T12:00:00.0000000+01:00",
                "tap MenuCanvas/Screens/MainScreen/PrizeWheel\n"
                "tap " +
                    wheel +
                    "Free\n"
                    "wait 4.5s\n"
                    "expect inactive " +
                    wheel + "Card\n",
                "--seed 1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Read("StagmireCash"), "500");
}

// The bot goes through the menu as a player: the day's reward first, then the hunt.
TEST_F(DailyRewardRunTest, TheBotTakesTheRewardOnItsWayToTheHunt) {
    Put("LastRewardTime", "'string'", "'2026-12-24T09:00:00.0000000+01:00'");
    const RunResult run = stagmire_test::RunStagmire(
        "--headless --autoplay --profile " + profile_ + " --clock 2026-12-25T10:15:30.0000000+01:00",
        "XDG_DATA_HOME=" + dir_.string() + " XDG_STATE_HOME=" + dir_.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\"result\":\"win\""), std::string::npos) << run.output;
    EXPECT_EQ(Read("LastReward"), "1");
    EXPECT_EQ(Read("StagmireEnergy"), "10");  // refilled, one spent on the launch, one back for the win
}

}  // namespace
