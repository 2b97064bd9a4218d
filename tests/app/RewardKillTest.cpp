// A game killed (kill -9) while a won hunt ends in a window leaves a profile that holds either the
// whole reward or none of it: the cash, gold, experience, rank, energy, level count and frontier
// move together. Nothing is paid while the bullet flies; all of it is paid from the decisive hit
// on, through the fade and the results' count-up.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/RunStagmire.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The keys a mission's credit writes, with their values; "integrity" holds the integrity check.
using Balances = std::map<std::string, std::string>;

// Where `marker` shows in `output` after the bullet camera's picture; npos until then.
size_t Marked(const std::string& output, const char* marker) {
    const size_t bullet = output.find("bullet.png");
    return bullet == std::string::npos ? bullet : output.find(marker, bullet);
}

Balances Read(const fs::path& profile) {
    Balances values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(profile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        values["integrity"] = "cannot open";
        return values;
    }
    auto query = [&](const char* sql, auto&& row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return;
        while (sqlite3_step(st) == SQLITE_ROW) row(st);
        sqlite3_finalize(st);
    };
    auto text = [](sqlite3_stmt* st, int column) {
        const unsigned char* t = sqlite3_column_text(st, column);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("NULL");
    };
    query("PRAGMA integrity_check", [&](sqlite3_stmt* st) { values["integrity"] = text(st, 0); });
    query(
        "SELECT key, value FROM prefs WHERE key IN ('StagmireCash', 'StagmireGold', 'StagmireXps', "
        "'StagmireRank', 'StagmireEnergy', 'StagmireLevel', 'StagmireMode_0')",
        [&](sqlite3_stmt* st) { values[text(st, 0)] = text(st, 1); });
    sqlite3_close(db);
    return values;
}

std::string Describe(const Balances& values) {
    std::string out;
    for (const auto& [key, value] : values) out += key + "=" + value + " ";
    return out;
}

TEST(RewardKillTest, AGameKilledAsAWonHuntEndsHoldsNoneOfTheRewardOrAllOfIt) {
    const fs::path home = fs::temp_directory_path() / ("stagmire-app-kill-" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "shots");
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + home.string(),
                                          "XDG_STATE_HOME=" + home.string()};
    const std::string envWords = "XDG_DATA_HOME=" + home.string() + " XDG_STATE_HOME=" + home.string();

    // Before: a profile as a first start leaves it. After: the same profile once a hunt of the
    // first level has been won and paid.
    const fs::path start = home / "start.db";
    ASSERT_EQ(
        stagmire_test::RunStagmire("--headless --frames 2 --profile " + start.string(), envWords).status, 0);
    const Balances before = Read(start);
    ASSERT_EQ(before.at("integrity"), "ok");
    const fs::path won = home / "won.db";
    fs::copy_file(start, won);
    const auto reference =
        stagmire_test::RunStagmire("--headless --autoplay --level 0:0 --profile " + won.string(), envWords);
    ASSERT_EQ(reference.status, 0) << reference.output;
    ASSERT_NE(reference.output.find("\"result\":\"win\""), std::string::npos) << reference.output;
    const Balances after = Read(won);
    ASSERT_NE(Describe(after), Describe(before));

    // The kills run side by side, each on its own copy, each at a moment the game's output marks:
    // the bullet in flight, the fade after the decisive hit, and twice in the results' count-up.
    enum class Expect { Before, After };
    struct Moment {
        const char* marker;  // the first line containing this after the bullet camera's picture
        double delay;        // seconds after the marker
        Expect expect;
    };
    struct Run {
        Moment moment;
        fs::path profile;
        stagmire_test::Spawned game;
        std::string output;
        Clock::time_point killAt = Clock::time_point::max();
        bool killed = false;
    };
    const Moment moments[] = {{"", 0.0, Expect::Before},
                              {"Hit :", 1.5, Expect::After},  // the decisive hit; earlier ones print it too
                              {"Event :Screen_LevelEnd", 0.3, Expect::After},
                              {"Event :Screen_LevelEnd", 1.2, Expect::After}};
    std::vector<Run> runs;
    runs.resize(std::size(moments));
    for (size_t i = 0; i < runs.size(); ++i) runs[i].moment = moments[i];
    for (size_t i = 0; i < runs.size(); ++i) {
        Run& run = runs[i];
        run.profile = home / ("kill-" + std::to_string(i) + ".db");
        fs::copy_file(start, run.profile);
        const fs::path shots = home / "shots" / std::to_string(i);
        fs::create_directories(shots);
        run.game =
            stagmire_test::SpawnStagmire({"--verbose", "--autoplay", "--level", "0:0", "--window", "320x240",
                                          "--shots", shots.string(), "--profile", run.profile.string()},
                                         env, true);
        ASSERT_GT(run.game.pid, 0);
    }
    // Every game's output is drained all along, so none of them stalls on a full pipe.
    const auto giveUp = Clock::now() + std::chrono::seconds(400);
    auto open = [&] {
        for (const Run& run : runs)
            if (!run.killed) return true;
        return false;
    };
    while (open() && Clock::now() < giveUp) {
        std::vector<pollfd> fds;
        for (const Run& run : runs) fds.push_back({run.killed ? -1 : run.game.output, POLLIN, 0});
        poll(fds.data(), fds.size(), 10);
        for (size_t i = 0; i < runs.size(); ++i) {
            Run& run = runs[i];
            if (run.killed) continue;
            if (fds[i].revents & (POLLIN | POLLHUP)) {
                char buffer[4096];
                const ssize_t n = read(run.game.output, buffer, sizeof buffer);
                if (n > 0) run.output.append(buffer, static_cast<size_t>(n));
                if (n <= 0) run.killAt = Clock::now();  // it ended by itself
            }
            if (run.killAt == Clock::time_point::max() &&
                Marked(run.output, run.moment.marker) != std::string::npos)
                run.killAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(run.moment.delay));
            if (Clock::now() < run.killAt) continue;
            kill(run.game.pid, SIGKILL);
            int raw = 0;
            waitpid(run.game.pid, &raw, 0);
            close(run.game.output);
            run.killed = true;
        }
    }
    for (Run& run : runs) {
        SCOPED_TRACE("killed " + std::to_string(run.moment.delay) +
                     " s after the bullet camera's picture and '" + run.moment.marker + "'");
        if (!run.killed) {
            kill(run.game.pid, SIGKILL);
            waitpid(run.game.pid, nullptr, 0);
        }
        ASSERT_NE(Marked(run.output, run.moment.marker), std::string::npos) << "never printed:\n"
                                                                            << run.output;
        const Balances left = Read(run.profile);
        EXPECT_EQ(left.at("integrity"), "ok");
        const Balances& expected = run.moment.expect == Expect::After ? after : before;
        EXPECT_EQ(Describe(left), Describe(expected));
    }
    fs::remove_all(home);
}

}  // namespace
