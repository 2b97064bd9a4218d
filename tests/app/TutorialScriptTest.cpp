// The tutorials end to end, by --script on the real executable, headless, on a fresh profile and
// data folder: a new player through consent, the guided tour into the first hunt with its hunting
// tutorial, the second tour after the first win, and home with the tutorials done.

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

class TutorialScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("stagmire-tutorial-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    RunResult Play(const std::string& script) {
        const std::filesystem::path file = dir_ / "steps.txt";
        std::ofstream(file) << script;
        return stagmire_test::RunStagmire(
            "--headless --profile " + (dir_ / "profile.db").string() + " --script " + file.string(),
            "XDG_DATA_HOME=" + dir_.string());
    }
    static std::string Profile(const std::string& output, const std::string& key) {
        std::smatch m;
        if (std::regex_search(output, m, std::regex("profile " + key + "=(\\S+)"))) return m[1];
        return "missing";
    }
    // The tutorial events of the analytics log, in the order they were sent.
    std::vector<std::string> TutorialEvents() const {
        std::ifstream in(dir_ / "stagmire" / "analytics" / "game_analytics.jsonl");
        std::vector<std::string> names;
        const std::regex line(R"re("type":"design","name":"((Screen_)?Tutorial[^"]*)")re");
        for (std::string text; std::getline(in, text);) {
            std::smatch m;
            if (std::regex_search(text, m, line)) names.push_back(m[1]);
        }
        return names;
    }

    std::filesystem::path dir_;
};

constexpr const char* kMenu = "MenuCanvas/Screens/";
constexpr const char* kCards = "MenuCanvas/Screens/LevelScreen/LevelList/ViewContainer/";

// One step of a tour: wait for its frame on the control, check that the others are fenced off,
// then tap the control.
std::string Step(const std::string& control, const std::vector<std::string>& blocked) {
    std::string s = "expect active " + control + "/TutorialIndicator\n";
    for (const std::string& other : blocked) s += "expect blocked " + other + "\n";
    return s + "tap " + control + "\n";
}

TEST_F(TutorialScriptTest, ANewPlayerIsLedThroughBothToursAndTheFirstHuntsToTheEnd) {
    const std::string menu = kMenu, cards = kCards, shop = menu + "WeaponScreen/Panel/";
    const std::string script =
        "tap StartUpCanvas/PrivacyPolicy/Panel/Window/Accept\n"
        "expect screen Main\n" +
        Step(menu + "MainScreen/Play",
             {"MenuCanvas/TopBar/Exit", menu + "MainScreen/Store", menu + "MainScreen/Settings"}) +
        "expect screen Mode\n" +
        Step(menu + "ModeScreen/Mode_0",
             {"MenuCanvas/TopBar/Back", menu + "ModeScreen/Mode_1/DinoUnlock/UnlockDinoVideo"}) +
        "expect screen Level\n" +
        Step(cards + "Card_0",
             {"MenuCanvas/TopBar/Back", cards + "Card_1/WatchVideoToUnlockLevel", cards + "Card_2"}) +
        "expect screen Weapon\n" +
        Step(shop + "Actions/Next", {"MenuCanvas/TopBar/Back", shop + "Actions/Upgrade", shop + "Inspect"}) +
        "expect screen Loading\n"
        "profile CustomIndex\n"
        "timeout 60\n"
        "expect scene GamePlay\n"
        "hunt\n"
        "tap HUD/EndScreen/Results/Home\n"
        "timeout 10\n"
        "expect screen Main\n" +
        // The first win: the second tour, the rifle's first upgrade on the way to the next hunt.
        Step(menu + "MainScreen/Play", {"MenuCanvas/TopBar/Exit", menu + "MainScreen/Store"}) +
        Step(menu + "ModeScreen/Mode_0", {"MenuCanvas/TopBar/Back"}) +
        Step(cards + "Card_1", {"MenuCanvas/TopBar/Back", cards + "Card_0"}) +
        Step(shop + "Actions/Upgrade", {"MenuCanvas/TopBar/Back", shop + "Actions/Next", shop + "Inspect"}) +
        Step(shop + "Actions/Next", {"MenuCanvas/TopBar/Back", shop + "Actions/Upgrade"}) +
        "timeout 60\n"
        "expect scene GamePlay\n"
        "hunt\n"
        "tap HUD/EndScreen/Results/Home\n"
        "timeout 10\n"
        "expect screen Main\n"
        "wait 1s\n"
        "expect inactive MenuCanvas/TopBar/TopBarBlocker\n"
        "expect inactive MenuCanvas/Screens/MainScreen/Play/TutorialIndicator\n"
        "tap MenuCanvas/Screens/MainScreen/Settings\n"
        "expect screen Settings\n"
        "profile TutorialEnd CustomIndex StagmireLevel\n";
    const RunResult run = Play(script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Profile(run.output, "TutorialEnd"), "1");
    EXPECT_EQ(Profile(run.output, "CustomIndex"), "0");
    EXPECT_EQ(Profile(run.output, "StagmireLevel"), "2");
    EXPECT_EQ(
        TutorialEvents(),
        (std::vector<std::string>{"TutorialSplash", "Tutorial0_Play", "Tutorial0_Mode", "Tutorial0_Level",
                                  "Tutorial0_Next", "Screen_Tutorial_Start", "Tutorial0_Intro",
                                  "Tutorial0_AIM", "Tutorial0_Fire", "Tutorial1_Play", "Tutorial1_Mode",
                                  "Tutorial1_Level", "Tutorial1_Upgrade", "Tutorial1_Next", "Tutorial0_Intro",
                                  "Tutorial0_AIM", "Tutorial0_Fire", "Screen_Tutorial_End"}));
}

// A tour left in mid-way (the run ends after the upgrade) starts from its first step at the next
// run; the count of starts is 2 and cash spent below the tour's price is topped up to twice it.
TEST_F(TutorialScriptTest, ATourLeftInMidWayStartsAgainWithTheSecondStartsCash) {
    const std::string menu = kMenu, shop = menu + "WeaponScreen/Panel/";
    RunResult run = Play(
        "set StagmireLevel 1\n"  // one level won: the second level is open
        "set StagmireMode_0 1\n"
        "set StagmireCash 100\n"
        "tap StartUpCanvas/PrivacyPolicy/Panel/Window/Accept\n"
        "expect screen Main\n"
        "profile StagmireCash\n" +
        Step(menu + "MainScreen/Play", {}) + Step(menu + "ModeScreen/Mode_0", {}) +
        Step(std::string(kCards) + "Card_1", {}) + Step(shop + "Actions/Upgrade", {}) + "expect active " +
        shop +
        "Actions/Next/TutorialIndicator\n"
        "profile CustomIndex\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Profile(run.output, "StagmireCash"), "300");
    EXPECT_EQ(Profile(run.output, "CustomIndex"), "1");
    run = Play(
        "expect screen Main\n"
        "expect active MenuCanvas/Screens/MainScreen/Play/TutorialIndicator\n"
        "expect blocked MenuCanvas/Screens/MainScreen/Store\n"
        "profile CustomIndex StagmireCash\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Profile(run.output, "CustomIndex"), "2");
    EXPECT_EQ(Profile(run.output, "StagmireCash"), "600")
        << "the upgrade spent the 300; a second start gives 2 x 300";
}

}  // namespace
