// The SDK stand-ins through the executable: analytics files of a whole run, --sdk reports, and
// the command line's SDK options.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunStagmire.h"

namespace {

using stagmire_test::RunResult;
namespace fs = std::filesystem;

// The pid keeps test processes running at the same time out of each other's folders, and the
// removal clears what an earlier process with the same pid left behind. Within one process each
// caller needs its own name, since a second call with the same name wipes the first folder. The
// caller deletes the folder when done.
fs::path FreshHome(const std::string& name) {
    auto dir = fs::temp_directory_path() / ("stagmire-sdk-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// RunStagmire puts these words unquoted in front of a shell command, so the path must hold no
// spaces or shell characters.
std::string Env(const fs::path& home) {
    return "XDG_DATA_HOME=" + home.string() + " XDG_STATE_HOME=" + home.string();
}

// A file that can't be opened reads as an empty string, so the searches in the tests fail on it
// and nothing is thrown.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A missing file gives an empty list, the same as one without matching lines; the deps-missing
// case expects exactly that of the event log.
std::vector<std::string> Lines(const fs::path& file) {
    return stagmire_test::AnalyticsLines(file.string());
}

TEST(AnalyticsEndToEnd, WhatABotRunOfTheFirstLevelSends) {
    struct Case {
        const char* name;
        const char* extra;
        std::vector<std::string> gameAnalytics;
        std::vector<std::string> eventLogging;
        const char* logLine;  // in the output, or empty
    };
    // Both cases share this list: the missing dependency empties the event log but leaves this one
    // unchanged. The digit ending a progression entry is its status parameter, 1 ahead of the
    // tutorial steps and 2 after the end screen. Order counts, as whole vectors are compared.
    const std::vector<std::string> game = {
        "design TutorialSplash",        "design Screen_Tutorial_Start", "design Tutorial0_Intro",
        "progression Mode_0_Level_0 1", "design Tutorial0_AIM",         "design Tutorial0_Fire",
        "design Screen_LevelEnd",       "progression Mode_0_Level_0 2", "design Screen_RankUp",
    };
    const Case cases[] = {
        {"won",
         "",
         game,
         {"user_property sign_up_method", "event Internet_available", "event TutorialSplash",
          "event Screen_Tutorial_Start", "event Tutorial0_Intro", "event Mode_0_Level_0Start",
          "event Tutorial0_AIM", "event Tutorial0_Fire", "event Screen_LevelEnd",
          "event Mode_0_Level_0Completed", "event Screen_RankUp"},
         ""},
        {"deps-missing", "--sdk deps=UnavailableMissing", game, {}, "UnavailableMissing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home = FreshHome(c.name);
        const RunResult run = stagmire_test::RunStagmire(
            std::string("--headless --autoplay --level 0:0 --profile :memory: --seed 1 ") + c.extra,
            Env(home));
        // A failed ASSERT leaves the whole test, so later cases don't run and this case's folder
        // stays on disk.
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_NE(run.output.find("\"result\":\"win\""), std::string::npos) << run.output;
        const fs::path dir = home / "stagmire" / "analytics";
        EXPECT_EQ(Lines(dir / "game_analytics.jsonl"), c.gameAnalytics);
        EXPECT_EQ(Lines(dir / "event_logging.jsonl"), c.eventLogging);
        // Tests the first character, so the empty string of the "won" case skips the search.
        if (*c.logLine) {
            EXPECT_NE(run.output.find(c.logLine), std::string::npos) << run.output;
        }
        fs::remove_all(home);
    }
}

// Each run gets a new home, so nothing stored by the first can reach the second; apart from the
// folder names the two command lines are identical.
TEST(SdkReport, TwoHeadlessRunsWithFillsAnAppOpenAdAndABackgroundSpellReportTheSame) {
    std::string reports[2], results[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path home = FreshHome("repeat" + std::to_string(i));
        const fs::path report = home / "report.json";
        const RunResult run = stagmire_test::RunStagmire(
            "--headless --autoplay --level 0:0 --profile :memory: --seed 1 --background 4:1.5 --sdk "
            "fill=0.5,delay=250,show=appopen,report=" +
                report.string(),
            Env(home));
        ASSERT_EQ(run.status, 0) << run.output;
        std::smatch m;
        // Picks the one-line JSON result out of the mixed stdout and stderr, from its "mode" key
        // to the last brace on that line.
        ASSERT_TRUE(std::regex_search(run.output, m, std::regex(R"(\{"mode":[^\n]*\})"))) << run.output;
        results[i] = m.str();
        reports[i] = ReadFile(report);
        // The report lies inside this folder, so it has to be read before the removal.
        fs::remove_all(home);
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NE(results[0].find("\"result\":\"win\""), std::string::npos);
    // The app-open ad filled and was watched to its end; the background spell came and went.
    EXPECT_NE(
        reports[0].find(
            R"("test-appopen":{"format":"appopen","requests":1,"pending":0,"fills":1,"failures":0,"shows":1,"rewards":0})"),
        std::string::npos)
        << reports[0];
    // The closing brace ends the match right after the digit, so a count such as 20 would not
    // pass.
    EXPECT_NE(reports[0].find(R"("pauses":2,"resumes":2})"), std::string::npos) << reports[0];
}

TEST(SdkReport, BannersAndConsentThroughTheCommandLine) {
    const fs::path home = FreshHome("banners");
    const fs::path report = home / "report.json";
    RunResult run = stagmire_test::RunStagmire(
        "--headless --frames 30 --window 1280x720 --profile :memory: --sdk show=banners,delay=0,report=" +
            report.string(),
        Env(home));
    ASSERT_EQ(run.status, 0) << run.output;
    std::string text = ReadFile(report);
    // The rectangle is x, y, width, height in the 1280x720 window: centred, (1280 - 576) / 2 =
    // 352, and resting on the bottom edge, 720 - 90 = 630.
    EXPECT_NE(text.find(R"({"unit":"test-banner-Bottom","visible":true,"rect":[352,630,576,90]})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("test-rectangle":{"format":"rectangle")"), std::string::npos) << text;

    // consent=ask: the form shows, watch accepts it, and the choice is kept for the next run.
    run = stagmire_test::RunStagmire(
        "--headless --frames 200 --profile :memory: --sdk show=consent,consent=ask,report=" + report.string(),
        Env(home));
    ASSERT_EQ(run.status, 0) << run.output;
    text = ReadFile(report);
    EXPECT_NE(text.find(R"("consent":{"status":"obtained","personalised":true})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("pauses":1,"resumes":1)"), std::string::npos) << text;
    // The profile is in memory, so the kept choice has to show up as a file under the home folder.
    EXPECT_TRUE(fs::exists(home / "stagmire" / "consent.state"));
    fs::remove_all(home);
}

// Each row must end with status 2 and a message specific to its mistake: out of range, unknown
// word, unknown key, no value, or a background spell of zero length.
TEST(SdkReport, BadSdkAndBackgroundValuesAreRefusedByName) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--sdk fill=2", "fill wants a number from 0 to 1"},
        {"--sdk close=later", "close wants wait, watch or early"},
        {"--sdk show=popup", "show wants interstitial"},
        {"--sdk deps=Broken", "deps wants a dependency status"},
        {"--sdk colour=red", "unknown key 'colour'"},
        {"--sdk fill", "KEY=VALUE"},
        {"--background 5", "--background wants AT:FOR"},
        {"--background 5:0", "--background wants AT:FOR"},
    };
    for (const Case& c : cases) {
        const RunResult run = stagmire_test::RunStagmire(std::string("--headless ") + c.args);
        // EXPECT lets the remaining rows run after a failure, and the printed arguments tell which
        // row it was.
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << ": " << run.output;
    }
}

}  // namespace
