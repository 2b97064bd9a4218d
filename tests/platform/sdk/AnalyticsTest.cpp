/*
 * Checks that analytics events become one JSON line each in a file per service, can be read back
 * from memory, and are dropped while a service does not take them. The fixture points the user
 * data folder at a fresh temp folder and restores the clock source afterwards, so whole lines can
 * be compared, time stamp included. Other tests cover string escaping, and the dependency check,
 * whose answer travels from the background through a dispatcher and runs only when that is
 * drained.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/MainThreadDispatcher.h"
#include "platform/app/Paths.h"
#include "platform/sdk/EventLogging.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/text/DateTime.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A missing file gives an empty list, because the first getline already fails. Newlines are
// stripped, and one at the end of the file adds no extra entry.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// Points the user data folder at a temp folder for the test.
class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "stagmire-analytics-XXXXXX").string();
        // mkdtemp writes the real name over the six X characters, so it needs a writable buffer,
        // and pattern holds the finished path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Paths::SetUserDataDir(dir_);
    }
    void TearDown() override {
        Paths::SetUserDataDir("");
        Clock::SetSource({});
        // With an error_code, remove_all reports a failed cleanup there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir_;
};

TEST_F(AnalyticsTest, EventsLandAsJsonLinesPerService) {
    GameAnalytics game;
    EventLogging logging;
    // 2023-11-14T22:13:20.123Z
    Clock::SetSource([] { return DateTime::Utc(2023, 11, 14, 22, 13, 20, 123); });
    // GameAnalytics drops events that come before Initialize, so this has to precede the first
    // one. EventLogging takes events without such a call.
    game.Initialize();
    game.DesignEvent("Screen_Main");
    game.ProgressionEvent(ProgressionStatus::Complete, "Mode_1_Level_0");
    logging.LogEvent("Mode_1_Level_0Completed");
    // The parameter value is a variant, so std::string and std::int64_t are spelled out to choose
    // its type. That type decides the JSON form: "Head" in quotes, 120.5 as a fraction and -3 as a
    // whole number.
    logging.LogEvent("shot",
                     {{"zone", std::string("Head")}, {"distance", 120.5}, {"count", std::int64_t{-3}}});
    logging.SetUserProperty("sign_up_method", "Google");

    EXPECT_EQ(game.FilePath(), dir_ + "/analytics/game_analytics.jsonl");
    // The stamp is the fixed clock time in milliseconds since 1970, ending in the 123 ms set
    // above. An event without parameters has no params key at all, and the Complete status is
    // written as the number 2.
    EXPECT_EQ(
        ReadLines(game.FilePath()),
        (std::vector<std::string>{
            R"({"time":1700000000123,"service":"game_analytics","type":"design","name":"Screen_Main"})",
            R"({"time":1700000000123,"service":"game_analytics","type":"progression","name":"Mode_1_Level_0","params":{"status":2}})",
        }));
    EXPECT_EQ(
        ReadLines(dir_ + "/analytics/event_logging.jsonl"),
        (std::vector<std::string>{
            R"({"time":1700000000123,"service":"event_logging","type":"event","name":"Mode_1_Level_0Completed"})",
            R"({"time":1700000000123,"service":"event_logging","type":"event","name":"shot","params":{"zone":"Head","distance":120.5,"count":-3}})",
            R"({"time":1700000000123,"service":"event_logging","type":"user_property","name":"sign_up_method","params":{"value":"Google"}})",
        }));

    // A second run appends to the same file.
    GameAnalytics again;
    again.Initialize();
    again.DesignEvent("Screen_Mode");
    // Two lines from the first object and one from the second; a file opened afresh would hold
    // just one.
    EXPECT_EQ(ReadLines(game.FilePath()).size(), 3u);
}

TEST_F(AnalyticsTest, JsonStringsAreEscaped) {
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"line\nbreak\ttab\r", R"("line\nbreak\ttab\r")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
        {"Élan 鹿 🦌", "\"Élan 鹿 🦌\""},
        {"bad \xff byte", R"("bad \ufffd byte")"},
        {"cut \xe9\xb9", R"("cut \ufffd\ufffd")"},
        {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
        {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
    };
    for (const Case& c : cases) {
        std::string out;
        AnalyticsLog::AppendJsonString(out, c.text);
        EXPECT_EQ(out, c.json) << c.text;
    }
    // JSON has no NaN, so the value is written as null and the line can still be parsed.
    AnalyticsEvent event{"event", "x", {{"nan", std::nan("")}}};
    EXPECT_EQ(AnalyticsLog::ToJsonLine("s", event, 0),
              R"({"time":0,"service":"s","type":"event","name":"x","params":{"nan":null}})");
}

TEST_F(AnalyticsTest, GameAnalyticsTakesEventsOnlyAfterInitializeAndKnownStatuses) {
    GameAnalytics game;
    game.SetFileOutput(false);
    game.DesignEvent("Screen_Early");
    EXPECT_TRUE(game.RecentEvents().empty());
    game.Initialize();
    // Of the four numbers, 1 and 3 are kept while 4 and 0, just outside the known range, are
    // dropped. The two values read back below show which ones stayed.
    game.ProgressionEvent(1, "Mode_0_Level_3");
    game.ProgressionEvent(3, "Mode_0_Level_3");
    game.ProgressionEvent(4, "Mode_0_Level_3");
    game.ProgressionEvent(0, "Mode_0_Level_3");
    auto events = game.RecentEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<std::int64_t>(events[0].params[0].value), 1);
    EXPECT_EQ(std::get<std::int64_t>(events[1].params[0].value), 3);
    EXPECT_FALSE(fs::exists(game.FilePath()));  // file output off
}

TEST_F(AnalyticsTest, EventLoggingDropsEventsWhileCollectionIsDisabled) {
    EventLogging logging;
    logging.SetFileOutput(false);
    logging.SetAnalyticsCollectionEnabled(false);
    logging.LogEvent("Internet_available");
    EXPECT_TRUE(logging.RecentEvents().empty());
    logging.SetAnalyticsCollectionEnabled(true);
    // The same event is sent again, so a single entry with this name shows that the first was
    // dropped and not held back until collection resumed.
    logging.LogEvent("Internet_available");
    logging.SetUserProperty("sign_up_method", "Google");
    EXPECT_EQ(logging.UserProperty("sign_up_method"), "Google");
    EXPECT_EQ(logging.UserProperty("other"), std::nullopt);
    auto events = logging.RecentEvents();
    // Setting a user property is recorded as an event too, so it makes the second entry.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Internet_available");
    EXPECT_EQ(events[1].type, "user_property");
}

TEST_F(AnalyticsTest, DependencyCheckContinuationArrivesOnlyThroughDrainOnTheMainThread) {
    MainThreadDispatcher dispatcher;
    // With a dispatcher of its own the test decides when it is drained, and Pending counts just
    // this check's continuation.
    EventLogging logging(dispatcher);
    logging.SetFileOutput(false);
    logging.SetForcedDependencyStatus(DependencyStatus::UnavailableMissing);
    std::vector<DependencyStatus> results;
    // Starts as the id of no thread, so it can match the test thread only if the continuation
    // really ran there.
    std::thread::id ranOn;
    logging.CheckAndFixDependenciesAsync([&](DependencyStatus status) {
        results.push_back(status);
        ranOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(logging.WaitIdle());
    EXPECT_TRUE(results.empty());  // the check finished, but the continuation waits for the frame
    EXPECT_EQ(dispatcher.Pending(), 1u);

    // Drain runs the waiting continuation on the calling thread and returns how many it ran.
    EXPECT_EQ(dispatcher.Drain(), 1u);
    EXPECT_EQ(results, std::vector<DependencyStatus>{DependencyStatus::UnavailableMissing});
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    logging.SetForcedDependencyStatus(DependencyStatus::Available);
    logging.CheckAndFixDependenciesAsync([&](DependencyStatus status) { results.push_back(status); });
    ASSERT_TRUE(logging.WaitIdle());
    dispatcher.Drain();
    EXPECT_EQ(results.back(), DependencyStatus::Available);
}

TEST(AnalyticsDependencyStatusTest, ToStringGivesTheMemberName) {
    const std::pair<DependencyStatus, const char*> cases[] = {
        {DependencyStatus::Available, "Available"},
        {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
        {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
        {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
        {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
        {DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare their
    // addresses.
    for (auto [status, name] : cases) EXPECT_STREQ(ToString(status), name);
}

}  // namespace
}  // namespace engine
