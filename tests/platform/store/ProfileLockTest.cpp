/*
 * Exercises the lock that keeps two holders off one profile, using real files in a temporary
 * folder that the fixture makes before a test and deletes after it. A holder calls Acquire with
 * the profile's path and reads the outcome from the returned status, with held, holderPid and
 * message giving the details. Release lets the next Acquire succeed. The lock is a file beside the
 * profile that carries the holder's process id.
 */
#include "platform/store/ProfileLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

class ProfileLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string; after the call it holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "stagmire-lock-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        profile_ = (dir_ / "profile.db").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string profile_;
};

// Locks taken through separate opens conflict even inside one process, which stands in here for
// the second game; the two-process run is in the executable's tests.
TEST_F(ProfileLockTest, SecondHolderIsTurnedAwayUntilTheFirstLetsGo) {
    ProfileLock first, second;
    ASSERT_EQ(first.Acquire(profile_), ProfileLock::Status::Held);
    EXPECT_EQ(second.Acquire(profile_), ProfileLock::Status::InUse);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.holderPid(), static_cast<long>(getpid()));
    EXPECT_NE(second.message().find("'" + profile_ + "' is in use by process " + std::to_string(getpid())),
              std::string::npos)
        << second.message();

    first.Release();
    EXPECT_EQ(second.Acquire(profile_), ProfileLock::Status::Held);
    EXPECT_TRUE(second.held());
}

TEST_F(ProfileLockTest, LeftoverFileOfAGoneHolderDoesNotBlock) {
    // The temporary stream closes at the end of this statement, so the foreign id is on disk
    // before Acquire looks at the file.
    std::ofstream(ProfileLock::LockPathFor(profile_)) << "999999\n";
    ProfileLock lock;
    EXPECT_EQ(lock.Acquire(profile_), ProfileLock::Status::Held);
    std::ifstream in(ProfileLock::LockPathFor(profile_));
    long pid = 0;
    in >> pid;
    // The new holder must replace the old id, or a later refusal would name a process that is
    // gone.
    EXPECT_EQ(pid, static_cast<long>(getpid()));
}

TEST_F(ProfileLockTest, InMemoryProfilesTakeNoLockAndMissingFoldersAreReported) {
    ProfileLock a, b;
    EXPECT_EQ(a.Acquire(":memory:"), ProfileLock::Status::Held);
    EXPECT_EQ(b.Acquire(":memory:"), ProfileLock::Status::Held);
    EXPECT_FALSE(fs::exists(":memory:.lock"));

    const std::string nowhere = (dir_ / "no-such-folder" / "profile.db").string();
    EXPECT_EQ(a.Acquire(nowhere), ProfileLock::Status::Unavailable);
    EXPECT_NE(a.message().find("no-such-folder/profile.db.lock"), std::string::npos) << a.message();
}

}  // namespace
}  // namespace engine
