// The daily reward end to end: the real executable, headless, on profile files seeded and read
// back with SQLite, its wall clock set by --clock. Each run opens the menu as a player would.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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
        Put("PPAccepted", "'string'", "'Yes'");  // consent given on an earlier day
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
    RunResult Visit(const std::string& clock, const std::string& steps) {
        const std::filesystem::path file = dir_ / "steps.txt";
        std::ofstream(file) << "expect screen Main\nwait 1s\n" << steps;
        return stagmire_test::RunStagmire("--headless --profile " + profile_ + " --clock " + clock +
                                          " --script " + file.string());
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
    EXPECT_EQ(Read("LastReward"), "1");
    EXPECT_EQ(Read("LastRewardTime").rfind("2026-12-25T01:00:0", 0), 0u) << Read("LastRewardTime");

    // 3. Later the same day: nothing.
    run = Visit("2026-12-25T18:00:00.0000000+01:00", kNoPopup);
    EXPECT_EQ(run.status, 0) << run.output;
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

}  // namespace
