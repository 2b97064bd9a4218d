// The log: what reaches the terminal by default, and control bytes in a message.

#include "platform/text/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

using engine::Log;
using engine::LogLevel;

std::string ReadAll(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as written, so the comparison sees exactly what the log put in
    // the file. A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LogTest, TerminalShowsWarningsByDefaultAndTheFileGetsEveryLine) {
    // The process id keeps test runs going on side by side from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("stagmire-log-" + std::to_string(getpid()));
    std::filesystem::remove(path);
    ASSERT_TRUE(Log::SetFile(path.string()));
    Log::SetConsoleLevel(LogLevel::Warning);

    testing::internal::CaptureStderr();
    Log::Debug("Culling Mask65079");
    Log::Warning("profile repaired");
    // Holds a backspace (08) and an escape byte (1B) that starts the terminal's clear-screen
    // sequence. Written raw, these would change the display instead of showing up in it.
    Log::Error("mIN3\b Max :3\x1b[2J");
    const std::string terminal = testing::internal::GetCapturedStderr();
    Log::SetFile("");

    EXPECT_EQ(terminal, "[warning] profile repaired\n[error] mIN3\\x08 Max :3\\x1B[2J\n");
    EXPECT_EQ(ReadAll(path),
              "[debug] Culling Mask65079\n[warning] profile repaired\n[error] mIN3\\x08 Max :3\\x1B[2J\n");
    std::filesystem::remove(path);
}

TEST(LogTest, ControlBytesAreEscapedAndTextIsKept) {
    struct Case {
        const char* message;
        const char* shown;
    };
    // A raw newline would let one message pass for two log lines. Bytes from 80 hex upwards are
    // kept, so the UTF-8 pair c3 a9 stays readable, as do quotes and the percent sign.
    for (const Case& c :
         {Case{"two\nlines", "two\\x0Alines"}, Case{"tab\tstop", "tab\\x09stop"}, Case{"del\x7f", "del\\x7F"},
          Case{"nul\x01", "nul\\x01"}, Case{"caf\xc3\xa9 \"40%\"", "caf\xc3\xa9 \"40%\""}}) {
        testing::internal::CaptureStderr();
        Log::Warning(c.message);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("[warning] ") + c.shown + "\n");
    }
}

}  // namespace
