// Two games on one profile file: the second is turned away with status 2 naming the first, an
// in-memory profile is never held, and the lock of a killed game does not block the next start.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/RunStagmire.h"

namespace {

namespace fs = std::filesystem;
using stagmire_test::RunResult;

// A game left running at its first screen until it is killed.
pid_t StartGame(const fs::path& home, const std::string& profile) {
    return stagmire_test::SpawnStagmire({"--headless", "--profile", profile},
                                        {"XDG_DATA_HOME=" + home.string(), "XDG_STATE_HOME=" + home.string()})
        .pid;
}

// The process id the lock file names, once it names `pid` (false after `seconds`).
bool WaitForHolder(const std::string& lockFile, pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream in(lockFile);
        long named = 0;
        if (in >> named && named == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(ProfileInUseTest, SecondGameIsTurnedAwayAndAKilledGamesLockDoesNotBlock) {
    const fs::path home = fs::temp_directory_path() / ("stagmire-app-lock-" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const std::string profile = (home / "profile.db").string();
    const std::string env = "XDG_DATA_HOME=" + home.string() + " XDG_STATE_HOME=" + home.string();

    const pid_t first = StartGame(home, profile);
    ASSERT_GT(first, 0);
    const bool holding = WaitForHolder(profile + ".lock", first, 60.0);
    if (!holding) kill(first, SIGKILL);
    ASSERT_TRUE(holding) << "the first game never took the profile";

    const RunResult second = stagmire_test::RunStagmire("--headless --frames 2 --profile " + profile, env);
    EXPECT_EQ(second.status, 2) << second.output;
    EXPECT_NE(second.output.find("profile '" + profile + "' is in use by process " + std::to_string(first)),
              std::string::npos)
        << second.output;
    // Throwaway profiles are nobody's.
    EXPECT_EQ(stagmire_test::RunStagmire("--headless --frames 2 --profile :memory:", env).status, 0);

    kill(first, SIGKILL);
    int raw = 0;
    ASSERT_EQ(waitpid(first, &raw, 0), first);
    ASSERT_TRUE(fs::exists(profile + ".lock"));  // left behind by the killed game
    const RunResult third = stagmire_test::RunStagmire("--headless --frames 2 --profile " + profile, env);
    EXPECT_EQ(third.status, 0) << third.output;
    fs::remove_all(home);
}

}  // namespace
