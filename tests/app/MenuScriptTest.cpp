// The game played end to end through its own screens, by --script on the real executable,
// headless, on a fresh profile file: consent, the menu, a hunt, the next level through "Restart",
// home to the menu, and out through the exit screen.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/RunStagmire.h"

namespace {

using stagmire_test::RunResult;

// Runs the game on scripted taps and expectations, then judges each run by its exit status, the
// text it printed and the files it left. The fixture gives every test a scratch directory. Play
// writes the script there and starts the game on the profile.db beside it, so a second Play in the
// same test carries on from what the first one saved. Profile then picks the printed values out of
// the output. Tests that need another profile, environment or script path call RunStagmire
// directly.
class MenuScriptTest : public ::testing::Test {
  protected:
    // The process id keeps test processes running at the same time apart. Tests within one process
    // share the name, so each relies on the previous TearDown having emptied it to start with a
    // fresh profile.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("stagmire-script-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // extra replaces the default "--headless" rather than adding to it, so a caller passing flags
    // of its own must repeat --headless or the game runs in a window. steps.txt is overwritten on
    // each call while profile.db stays, and that file name is what the expected error messages
    // quote.
    RunResult Play(const std::string& script, const std::string& extra = "--headless") {
        const std::filesystem::path file = dir_ / "steps.txt";
        // The stream is a temporary that closes at the end of this statement, so the script is
        // fully on disk before the game is started.
        std::ofstream(file) << script;
        return stagmire_test::RunStagmire(extra + " --profile " + (dir_ / "profile.db").string() +
                                          " --script " + file.string());
    }
    // Returns the value of the given printing of key, counted from 0 and separately for each key,
    // whichever script line caused it. With kMenuToHunt in the script, StagmireEnergy 0 is the
    // reading before the first launch and 1 the next one after it. The key goes into the pattern
    // unescaped, so it must hold no regex characters.
    static std::string Profile(const std::string& output, const std::string& key, int occurrence) {
        const std::regex line("profile " + key + "=(\\S+)");
        // The iterator keeps referring to both the pattern and the output, so the regex has to be
        // a named local that outlives the loop.
        auto it = std::sregex_iterator(output.begin(), output.end(), line);
        for (int i = 0; it != std::sregex_iterator(); ++it, ++i)
            if (i == occurrence) return (*it)[1];
        return "missing";
    }

    std::filesystem::path dir_;
};

// Scripts that leave the guided tour's way through the menu start past it: a player of level 2
// (two levels won) who has seen it.
constexpr const char* kPastTheTour =
    "set StagmireLevel 2\n"
    "set TutorialEnd 1\n";

// A new player's way into the first hunt, which is the way the guided tour leads.
constexpr const char* kMenuToHunt =
    "tap StartUpCanvas/PrivacyPolicy/Panel/Window/Accept\n"
    "expect screen Main\n"
    "profile StagmireEnergy\n"
    "tap MenuCanvas/Screens/MainScreen/Play\n"
    "expect screen Mode\n"
    "tap MenuCanvas/Screens/ModeScreen/Mode_0\n"
    "expect screen Level\n"
    "tap MenuCanvas/Screens/LevelScreen/LevelList/ViewContainer/Card_0\n"
    "expect screen Weapon\n"
    "tap MenuCanvas/Screens/WeaponScreen/Panel/Actions/Next\n"
    "expect screen Loading\n"
    "timeout 60\n"
    "expect scene GamePlay\n"
    "hunt\n";

TEST_F(MenuScriptTest, AHuntFromTheMenuCreditsTheProfileAndTheNextLevelGoesThroughRestart) {
    // The energy goes 4, then 3 on the launch from the menu, 4 after the first win, still 4
    // through Restart, and 5 after the second win.
    const RunResult run = Play(std::string("set StagmireEnergy 4\n") + kMenuToHunt +
                               "tap HUD/EndScreen/Results/Next\n"
                               "expect scene Restart\n"
                               "expect scene GamePlay\n"
                               "hunt\n"
                               "tap HUD/EndScreen/Results/Home\n"
                               "expect screen Main\n"
                               "profile StagmireCash StagmireGold StagmireEnergy StagmireMode_0\n"
                               "tap MenuCanvas/TopBar/Exit\n"
                               "expect screen Exit\n"
                               "tap MenuCanvas/Screens/ExitScreen/ExitWindow/Yes\n");
    ASSERT_EQ(run.status, 0) << run.output;
    std::smatch m;
    // Levels count from 0, so level 1 is the second hunt, the one played after Restart. A dot does
    // not match a line break, so both numbers come from that one result line. They are compared
    // with the whole balance read back at the menu after both hunts.
    const std::regex result(
        "\\{\"mode\":0,\"level\":1,.*\"result\":\"win\".*\"cash\":(\\d+),\"gold\":(\\d+)");
    // The matches point into run.output, which must stay alive and unchanged while m is read
    // below.
    ASSERT_TRUE(std::regex_search(run.output, m, result)) << run.output;
    EXPECT_EQ(Profile(run.output, "StagmireEnergy", 0), "4");
    EXPECT_EQ(Profile(run.output, "StagmireCash", 0), m[1].str()) << "the results credited the profile";
    EXPECT_EQ(Profile(run.output, "StagmireGold", 0), m[2].str());
    // The menu's launch spent one; "Restart" spends none; each win gave one back.
    EXPECT_EQ(Profile(run.output, "StagmireEnergy", 1), "5");
    EXPECT_EQ(Profile(run.output, "StagmireMode_0", 0), "2") << "two levels won";
}

TEST_F(MenuScriptTest, TheTopBarShowsTheBalancesTheHuntLeftAndARelaunchGoesOnFromThere) {
    const RunResult run = Play(std::string(kMenuToHunt) +
                               "tap HUD/EndScreen/Results/Home\n"
                               "expect screen Main\n"
                               "profile StagmireCash StagmireGold StagmireMode_0\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Profile(run.output, "StagmireMode_0", 0), "1");
    // Not const, because the separators are inserted in place to match how the top bar writes
    // cash.
    std::string cash = Profile(run.output, "StagmireCash", 0);
    // Puts a comma before each group of three digits, working from the right so that positions
    // still to come do not shift: 1234567 becomes 1234,567 at i = 4 and 1,234,567 at i = 1. With
    // three digits i starts at 0 and nothing is inserted. The signed cast lets shorter texts start
    // below zero instead of wrapping round.
    for (int i = static_cast<int>(cash.size()) - 3; i > 0; i -= 3) cash.insert(static_cast<size_t>(i), ",");
    // Same profile file, so the consent given in the first run still holds and this script has no
    // Accept tap. The one win opened the second level, hence Card_1 is selected and not locked.
    const RunResult again = Play(
        "expect screen Main\n"
        "expect text MenuCanvas/TopBar/CashBack/CashText \"" +
        cash +
        "\"\n"
        "expect text MenuCanvas/TopBar/GoldBack/GoldText \"" +
        Profile(run.output, "StagmireGold", 0) +
        "\"\n"
        "tap MenuCanvas/Screens/MainScreen/Play\n"
        "tap MenuCanvas/Screens/ModeScreen/Mode_0\n"
        "expect active MenuCanvas/Screens/LevelScreen/LevelList/ViewContainer/Card_1/Selector\n"
        "expect inactive MenuCanvas/Screens/LevelScreen/LevelList/ViewContainer/Card_1/Locked\n");
    EXPECT_EQ(again.status, 0) << again.output;
}

// The analytics a player's way through the menu's buttons, video offers and the store leaves, with
// the ad stand-in playing each video to its end.
TEST_F(MenuScriptTest, TheMenusButtonsAndVideoOffersSendTheirEvents) {
    const std::filesystem::path file = dir_ / "events.txt";
    // Paths with spaces are quoted for the script, and the quotes inside the expected message are
    // escaped twice, so that the script itself still reads \"green\" within its quoted text.
    std::ofstream(file)
        << kPastTheTour
        << "tap StartUpCanvas/PrivacyPolicy/Panel/Window/Accept\n"
           "expect screen Main\n"
           "tap MenuCanvas/Screens/MainScreen/MoreGames\n"
           "tap MenuCanvas/Screens/MainScreen/Privacy\n"
           "tap MenuCanvas/Screens/MainScreen/RateUs\n"
           "tap MenuCanvas/Screens/MainScreen/FreeCash\n"
           "video yes\n"
           "tap MenuNotices/DialogBox/Window/DialogButton\n"
           "tap MenuCanvas/Screens/MainScreen/RemoveAds\n"
           "video yes\n"
           "tap MenuNotices/DialogBox/Window/DialogButton\n"
           "tap MenuCanvas/Screens/MainScreen/Store\n"
           "tap \"MenuCanvas/Screens/StoreScreen/Panel/Page_0/Cash Pack Small\"\n"
           "video yes\n"
           "tap MenuNotices/DialogBox/Window/DialogButton\n"
           "tap MenuCanvas/TopBar/Back\n"
           "tap MenuCanvas/Screens/MainScreen/Play\n"
           "expect screen Mode\n"
           "tap MenuCanvas/Screens/ModeScreen/Mode_1/DinoUnlock/UnlockDinoVideo\n"
           "video yes\n"
           "tap MenuNotices/DialogBox/Window/DialogButton\n"
           "expect inactive MenuCanvas/Screens/ModeScreen/Mode_1/DinoUnlock\n"
           "tap MenuCanvas/Screens/ModeScreen/Mode_0\n"
           "expect screen Level\n"
           "tap MenuCanvas/Screens/LevelScreen/LevelList/ViewContainer/Card_1/WatchVideoToUnlockLevel\n"
           "video yes\n"
           "expect text MenuNotices/DialogBox/Window/Msg \"Level Number <color=\\\"green\\\">2</color> Is "
           "Unlocked\"\n"
           "tap MenuNotices/DialogBox/Window/DialogButton\n";
    // Everything happens in one run, so an in-memory profile is enough. XDG_DATA_HOME moves the
    // analytics file under the scratch directory, where it is read below and removed by TearDown.
    const RunResult run = stagmire_test::RunStagmire(
        "--headless --profile :memory: --sdk close=watch --script " + file.string(),
        "XDG_DATA_HOME=" + dir_.string());
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(dir_ / "stagmire" / "analytics" / "game_analytics.jsonl");
    std::vector<std::string> design;
    // The raw string needs its own delimiter, as the pattern contains a closing parenthesis
    // followed by a quote, which would end a plain one.
    const std::regex line(R"re("type":"design","name":"([^"]*)")re");
    // Lines of other event types are skipped. If the file could not be opened the loop never runs,
    // and the comparison below fails on an empty list.
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line)) design.push_back(m[1]);
    }
    // Compares the complete list, so a missing, extra, repeated or reordered event fails the test.
    // A new design event on any of these screens has to be added here in its place.
    EXPECT_EQ(design, (std::vector<std::string>{"TutorialSplash",
                                                "Screen_Main",
                                                "Screen_MoreGames",
                                                "Screen_Privacy",
                                                "Screen_RateUs",
                                                "Screen_FreeReward",
                                                "Video_FreeCash_Success",
                                                "Video_Completed",
                                                "Screen_RemoveAds",
                                                "Screen_RemoveAds",
                                                "Video_Completed",
                                                "Screen_Store",
                                                "Video_Completed",
                                                "Screen_Main",
                                                "Screen_Mode",
                                                "Video_DinoModeUnlock_Success",
                                                "Video_Completed",
                                                "Screen_Level",
                                                "Video_LevelUnlock_Success",
                                                "Video_Completed"}));
}

TEST_F(MenuScriptTest, TheFirstFailedStepIsNamedAndTheRunExitsOne) {
    // The failing expectation is the fourth script line; the two literals around "Mode" join into
    // one. The fifth line would succeed, so the status shows that a later success does not make up
    // for an earlier failure.
    const RunResult run = Play(
        "tap StartUpCanvas/PrivacyPolicy/Panel/Window/Accept\nexpect screen Main\ntimeout 1\nexpect screen "
        "Mode\n"
        "expect screen Main\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("steps.txt:4: expected Mode: the screen is Main"), std::string::npos)
        << run.output;
}

TEST_F(MenuScriptTest, BadScriptsStopBeforeTheFirstFrameAndClashWithAutoplay) {
    // Status 2 marks a run refused at the start, for its script or its options; status 1, as in
    // the last case here, marks a script that began and did not finish.
    RunResult run = Play("tap\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("steps.txt:1: usage: tap PATH"), std::string::npos) << run.output;
    run = Play("wait 1\n", "--headless --autoplay");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("--script and --autoplay"), std::string::npos) << run.output;
    // Play would create the script it names, so the unreadable one is passed directly; nothing
    // writes none.txt.
    run =
        stagmire_test::RunStagmire("--headless --profile :memory: --script " + (dir_ / "none.txt").string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("none.txt: cannot read the script"), std::string::npos) << run.output;
    run = Play("wait 5\n", "--headless --frames 2");
    EXPECT_EQ(run.status, 1) << "the run ended inside a step";
    EXPECT_NE(run.output.find("steps.txt:1: the game stopped before this step was done"), std::string::npos)
        << run.output;
}

// In a window nobody taps the ads either: the level screen's interstitial closes by itself, and
// the script goes on past it (--frames only bounds a run that would stand under it for ever).
TEST_F(MenuScriptTest, AWindowedScriptGoesOnPastTheAdsItMeets) {
    const std::filesystem::path report = dir_ / "report.json";
    // Past the menu tour, whose blockers change hands as the level screen comes up: this run is
    // about the ads.
    const RunResult run = Play(std::string(kPastTheTour) +
                                   "tap StartUpCanvas/PrivacyPolicy/Panel/Window/Accept\n"
                                   "expect screen Main\n"
                                   "tap MenuCanvas/Screens/MainScreen/Play\n"
                                   "tap MenuCanvas/Screens/ModeScreen/Mode_0\n"
                                   "expect screen Level\n"
                                   "tap MenuCanvas/Screens/LevelScreen/LevelList/ViewContainer/Card_0\n"
                                   "expect screen Weapon\n",
                               "--window 640x360 --frames 4000 --sdk report=" + report.string());
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(report);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // [^}]* cannot cross a closing brace, so the count belongs to this entry and not a later one.
    // The comma after 1 rules out counts such as 10.
    EXPECT_TRUE(
        std::regex_search(text, std::regex(R"("stagmire-test-interstitial-mediation":\{[^}]*"shows":1,)")))
        << text;
}

// A declined video (closed at once) pays nothing and answers nothing; a watched one pays.
TEST_F(MenuScriptTest, AVideoDeclinedPaysNothingAndAWatchedOnePays) {
    // StagmireCash is printed three times: at the start, after the declined video and after the
    // watched one. The wait before the second reading leaves time for a late payment to show.
    const RunResult run = Play(std::string(kPastTheTour) +
                               "tap StartUpCanvas/PrivacyPolicy/Panel/Window/Accept\n"
                               "expect screen Main\n"
                               "profile StagmireCash\n"
                               "tap MenuCanvas/Screens/MainScreen/FreeCash\n"
                               "video no\n"
                               "wait 30\n"
                               "profile StagmireCash\n"
                               "tap MenuCanvas/Screens/MainScreen/FreeCash\n"
                               "video yes\n"
                               "tap MenuNotices/DialogBox/Window/DialogButton\n"
                               "profile StagmireCash\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string before = Profile(run.output, "StagmireCash", 0);
    EXPECT_EQ(Profile(run.output, "StagmireCash", 1), before);
    EXPECT_NE(Profile(run.output, "StagmireCash", 2), before);
    // Without this, an absent third reading would pass the check above, since "missing" also
    // differs from a number.
    EXPECT_NE(Profile(run.output, "StagmireCash", 2), "missing");
}

}  // namespace
