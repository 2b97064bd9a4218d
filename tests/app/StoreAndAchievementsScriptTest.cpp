// The store's unlock pack and the achievement counts end to end: the real executable, headless, on
// a profile file of its own, driven by --script and --autoplay, and the profile read back with
// SQLite afterwards.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/RunStagmire.h"

namespace {

using stagmire_test::RunResult;

class StoreAndAchievementsScript : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("stagmire-meta-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string ProfilePath() const { return (dir_ / "profile.db").string(); }
    RunResult Script(const std::string& steps) {
        const std::filesystem::path file = dir_ / "steps.txt";
        std::ofstream(file) << steps;
        return stagmire_test::RunStagmire("--headless --profile " + ProfilePath() + " --script " +
                                          file.string());
    }
    // The stored value as SQLite gives it back; "absent" when there is no such key.
    std::string Stored(const std::string& key) const {
        sqlite3* db = nullptr;
        std::string value = "absent";
        if (sqlite3_open_v2(ProfilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* q = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &q, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(q) == SQLITE_ROW)
                    value = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            }
            sqlite3_finalize(q);
        }
        sqlite3_close_v2(db);
        return value;
    }

    std::filesystem::path dir_;
};

// Five watched videos buy "Unlock All Levels": every level card of both modes opens, the dinosaur
// mode included.
TEST_F(StoreAndAchievementsScript, UnlockAllLevelsFromTheStoreOpensBothModesLevels) {
    const std::string tile = "\"MenuCanvas/Screens/StoreScreen/Panel/Page_3/Unlock All Levels\"";
    std::string steps =
        "set StagmireLevel 2\n"  // past the guided tour: the script goes its own way
        "set TutorialEnd 1\n"
        "tap StartUpCanvas/PrivacyPolicy/Panel/Window/Accept\n"
        "expect screen Main\n"
        "tap MenuCanvas/Screens/MainScreen/Store\n"
        "expect screen Store\n"
        "tap MenuCanvas/Screens/StoreScreen/Panel/PageButtons/Tab_3\n";
    for (int i = 0; i < 5; ++i) {
        steps += "tap " + tile + "\nvideo yes\n";
        steps += "expect text MenuNotices/DialogBox/Window/Msg \"";
        steps += i < 4 ? "You just need to watch " + std::to_string(4 - i) + " more Ads to Unlock All Levels"
                       : std::string("You have successfully Unlocked All Levels");
        steps += "\"\ntap MenuNotices/DialogBox/Window/DialogButton\n";
    }
    steps +=
        "profile StagmireMode_0 StagmireMode_1 StagmireDinoModeUnlock\n"
        "tap MenuCanvas/TopBar/Back\n"
        "expect screen Main\n"
        "tap MenuCanvas/Screens/MainScreen/Play\n"
        "expect inactive MenuCanvas/Screens/ModeScreen/Mode_1/DinoUnlock\n"
        "tap MenuCanvas/Screens/ModeScreen/Mode_0\n"
        "expect screen Level\n"
        "expect inactive MenuCanvas/Screens/LevelScreen/LevelList/ViewContainer/Card_21/Locked\n"
        "tap MenuCanvas/TopBar/Back\n"
        "tap MenuCanvas/Screens/ModeScreen/Mode_1\n"
        "expect screen Level\n"
        "expect inactive MenuCanvas/Screens/LevelScreen/LevelList/ViewContainer/Card_7/Locked\n";
    const RunResult run = Script(steps);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("profile StagmireMode_0=21"), std::string::npos) << run.output;
    EXPECT_EQ(Stored("StagmireMode_0"), "21");
    EXPECT_EQ(Stored("StagmireMode_1"), "7");
    EXPECT_EQ(Stored("StagmireDinoModeUnlock"), "1");
    EXPECT_EQ(Stored("UnlockAllLevel_AdCounter"), "0") << "the counter starts again";
}

// Two hunts on one profile count two kills and two missions (the second, a replay of level 1,
// opens no level); the menu's statistics panel then reads "02".
TEST_F(StoreAndAchievementsScript, TwoHuntsCountTwiceAndTheStatisticsPanelShowsIt) {
    for (int run = 0; run < 2; ++run) {
        const RunResult hunt = stagmire_test::RunStagmire("--headless --profile " + ProfilePath() +
                                                          " --level 0:0 --autoplay --seed 1");
        ASSERT_EQ(hunt.status, 0) << hunt.output;
    }
    EXPECT_EQ(Stored("StagmireAchievement_Kill"), "2");
    EXPECT_EQ(Stored("StagmireAchievement_Mission"), "2");
    EXPECT_EQ(Stored("StagmireAchievement_Level"), "1");
    EXPECT_EQ(Stored("StagmireStatistic_Kill"), "2.0");
    const std::string tiles = "MenuCanvas/Screens/MainScreen/StatisticsPanel/Window/List/Tiles/";
    // The hunts' runs have taken the consent already.
    const RunResult menu = Script(
        "expect screen Main\n"
        "tap MenuCanvas/Screens/MainScreen/Statistics\n"
        "expect text " +
        tiles + "Statistic_0/Count \"02\"\n" + "expect text " + tiles + "Statistic_4/Count \"02\"\n" +
        "tap MenuCanvas/Screens/MainScreen/StatisticsPanel/Window/Close\n"
        "tap MenuCanvas/Screens/MainScreen/Achievements\n"
        "expect text MenuCanvas/Screens/MainScreen/AchievementsPanel/Window/List/Tiles/Achievement_1/Count "
        "\"2 / 10\"\n"
        "tap MenuCanvas/Screens/MainScreen/AchievementsPanel/Window/List/Tiles/Achievement_0/Collect\n"
        "expect active "
        "MenuCanvas/Screens/MainScreen/AchievementsPanel/Window/List/Tiles/Achievement_0/Collected\n");
    ASSERT_EQ(menu.status, 0) << menu.output;
    EXPECT_EQ(Stored("StagmireAchievement_0_Collected"), "1");
}

}  // namespace
