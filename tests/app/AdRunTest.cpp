// The ads of a whole bot run of the first level, through the real executable headless: what the
// ad manager asked the ads stand-in for and showed (its --sdk report), in the order its log gives,
// the hunt's banner among them, and that no ad changes the hunt's line.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunStagmire.h"
#include "platform/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The report's counters of one unit, or "" when the unit was never asked for.
std::string UnitOf(const std::string& report, const std::string& unit) {
    std::smatch m;
    if (!std::regex_search(report, m, std::regex("\"" + unit + "\":\\{([^}]*)\\}"))) return "";
    return m[1].str();
}

// The ad lines of a --verbose run, in order.
std::vector<std::string> AdLines(const std::string& output) {
    const std::regex wanted(
        R"(^\[debug\] (Initialization complete\.|End Request  |ads: show .*|AppOpenAd presented\.|AppOpenAd dismissed\.|Rquest Interstiail)$)");
    std::vector<std::string> out;
    std::stringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, wanted)) out.push_back(m[1].str());
    }
    return out;
}

TEST(AdRun, WhatABotRunOfTheFirstLevelAsksForAndShows) {
    const std::vector<std::string> appOpenShown = {"ads: show appopen stagmire-test-appopen",
                                                   "AppOpenAd presented.", "AppOpenAd dismissed.",
                                                   "End Request  "};
    auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const std::vector<std::string> start = {"Initialization complete.", "Rquest Interstiail",
                                            "Rquest Interstiail", "End Request  "};
    const char* rewardedFilled =
        R"("format":"rewarded","requests":1,"pending":0,"fills":1,"failures":0,"shows":0,"rewards":0)";
    struct Case {
        const char* name;
        const char* args;
        bool removeAds;
        std::vector<std::string> lines;
        const char* appOpen;       // its counters, "" for never asked for
        const char* interstitial;  // the mediation unit's
        const char* rewarded;      // each rewarded unit's
        const char* banner;        // the hunt's banner
    };
    const Case cases[] = {
        // One app-open ad 4 s in, watched to its end and a new one loaded; no interstitial in a hunt;
        // the banner up with the hunt screen.
        {"plain", "", false, join({start, appOpenShown}),
         R"("format":"appopen","requests":2,"pending":0,"fills":2,"failures":0,"shows":1,"rewards":0)",
         R"("format":"interstitial","requests":1,"pending":0,"fills":1,"failures":0,"shows":0,"rewards":0)",
         rewardedFilled,
         R"("format":"banner","requests":1,"pending":0,"fills":1,"failures":0,"shows":1,"rewards":0)"},
        // Back from the background: the second app-open ad, and the banner back after it.
        {"background", "--background 10:2", false, join({start, appOpenShown, appOpenShown}),
         R"("format":"appopen","requests":3,"pending":0,"fills":3,"failures":0,"shows":2,"rewards":0)",
         R"("format":"interstitial","requests":1,"pending":0,"fills":1,"failures":0,"shows":0,"rewards":0)",
         rewardedFilled,
         R"("format":"banner","requests":1,"pending":0,"fills":1,"failures":0,"shows":2,"rewards":0)"},
        // Ads removed: no app-open ad or interstitial is ever asked for, the rewarded units load.
        {"removed", "--background 10:2", true, {"Initialization complete."}, "", "", rewardedFilled, ""},
        // Nothing fills: nothing is shown (the 4 s show finds no ad and asks again), and the level
        // is won all the same.
        {"no-fill",
         "--sdk fill=0",
         false,
         {"Initialization complete.", "Rquest Interstiail", "Rquest Interstiail"},
         R"("format":"appopen","requests":2,"pending":0,"fills":0,"failures":2,"shows":0,"rewards":0)",
         R"("format":"interstitial","requests":1,"pending":0,"fills":0,"failures":1,"shows":0,"rewards":0)",
         R"("format":"rewarded","requests":1,"pending":0,"fills":0,"failures":1,"shows":0,"rewards":0)",
         R"("format":"banner","requests":1,"pending":0,"fills":0,"failures":1,"shows":0,"rewards":0)"},
    };
    std::string firstLine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home =
            fs::temp_directory_path() / ("stagmire-adrun-" + std::to_string(getpid()) + "-" + c.name);
        fs::remove_all(home);
        fs::create_directories(home);
        const fs::path profile = home / "profile.db";
        {
            engine::KeyValueStore store;
            ASSERT_TRUE(store.Open(profile.string()));
            store.SetInt("RemoveAds", c.removeAds ? 1 : 0);
            store.Close();
        }
        const fs::path report = home / "report.json";
        const std::string args = "--headless --autoplay --level 0:0 --seed 1 --verbose --profile " +
                                 profile.string() + " --sdk report=" + report.string() + " " + c.args;
        const stagmire_test::RunResult run = stagmire_test::RunStagmire(
            args, "XDG_DATA_HOME=" + home.string() + " XDG_STATE_HOME=" + home.string());
        const std::string text = ReadFile(report);
        fs::remove_all(home);
        ASSERT_EQ(run.status, 0) << run.output;
        std::smatch line;
        ASSERT_TRUE(std::regex_search(run.output, line, std::regex(R"(\{"mode":[^\n]*\})"))) << run.output;
        EXPECT_NE(line.str().find("\"result\":\"win\""), std::string::npos);
        // The app stands still under an ad and in the background: the hunt is the same hunt.
        if (firstLine.empty()) firstLine = line.str();
        EXPECT_EQ(line.str(), firstLine);
        EXPECT_EQ(AdLines(run.output), c.lines);
        EXPECT_EQ(UnitOf(text, "stagmire-test-appopen"), c.appOpen) << text;
        EXPECT_EQ(UnitOf(text, "stagmire-test-interstitial-mediation"), c.interstitial) << text;
        EXPECT_EQ(UnitOf(text, "stagmire-test-banner-adaptive"), c.banner) << text;
        for (const char* unit : {"stagmire-test-rewarded-mediation", "stagmire-test-rewarded-allprice"})
            EXPECT_EQ(UnitOf(text, unit), c.rewarded) << unit << ": " << text;
    }
}

}  // namespace
