// Runs the real executable: exit codes, the summary line and the messages for bad input.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/RunStagmire.h"

namespace {

using stagmire_test::RunResult;

RunResult Exec(const std::string& args, const std::string& env = "") {
    return stagmire_test::RunStagmire(args, env);
}

std::filesystem::path TempDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("stagmire-app-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(CommandLineTest, HeadlessRunPrintsTheLoadedDataAndExitsZero) {
    const auto home = TempDir("home");
    const RunResult run = Exec("--headless --frames 5 --profile :memory:",
                               "XDG_DATA_HOME=" + home.string() + " XDG_STATE_HOME=" + home.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("cards 10, environments 4, weapons 6, packs 16, modes 2"), std::string::npos)
        << run.output;
}

TEST(CommandLineTest, DebugLinesReachTheTerminalOnlyWithVerbose) {
    const auto home = TempDir("verbose");
    const std::string env = "XDG_DATA_HOME=" + home.string() + " XDG_STATE_HOME=" + home.string();
    const RunResult quiet = Exec("--headless --frames 30 --profile :memory:", env);
    const RunResult verbose = Exec("--headless --frames 30 --profile :memory: --verbose", env);
    EXPECT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find("[debug]"), std::string::npos) << quiet.output;
    EXPECT_NE(verbose.output.find("[debug] game analytics: initialised"), std::string::npos)
        << verbose.output;
    // The log file has them either way.
    std::ifstream log(home / "stagmire" / "stagmire.log");
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("[debug] game analytics: initialised"), std::string::npos);
}

TEST(CommandLineTest, BadCommandLinesGetUsageAndStatusTwo) {
    for (const char* args :
         {"--bogus", "--frames", "--frames -3", "--level 1", "--quality 7", "--window 10x10", "--fps 0"}) {
        const RunResult run = Exec(std::string("--headless ") + args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.output.find("usage: stagmire"), std::string::npos) << args << ": " << run.output;
    }
}

TEST(CommandLineTest, LevelsAndWeaponsTheGameDoesNotHaveAreRefusedByName) {
    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case& c :
         {Case{"--level 1:8", "--level 1:8: mode 1 (Dinosaurs) has levels 0 to 7"},
          Case{"--level 2:0", "--level 2:0: there are modes 0 to 1"},
          Case{"--weapon 1", "--weapon 1: no such weapon; there are 2 (Fieldcraft .243), 3 ("},
          Case{"--viewer rifle:8", "--viewer rifle:8: no rifle '8' (rifles: 2, 3, 4, 5, 6, 7)"},
          Case{"--viewer rifle:x", "--viewer rifle:x: no rifle 'x' (rifles: 2, 3, 4, 5, 6, 7)"}}) {
        const RunResult run = Exec(std::string("--headless --frames 2 --profile :memory: ") + c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.output.find(std::string("stagmire: ") + c.message), std::string::npos)
            << c.args << ": " << run.output;
    }
    // The last level of the last mode and the last rifle are there.
    EXPECT_EQ(Exec("--headless --frames 2 --profile :memory: --level 1:7 --weapon 7").status, 0);
}

TEST(CommandLineTest, BrokenRequiredContentStopsWithItsNameLineAndStatusTwo) {
    struct Case {
        const char* file;      // relative to content/
        const char* text;      // what the broken file holds
        const char* expected;  // names the file, the line and the problem
    };
    const Case cases[] = {
        {"GameFile.xml", "<Data>\n  <Cards>\n    <Card>\n  </Cards>\n", "GameFile.xml:4: malformed XML"},
        {"GameFile.xml", "<Data>\n  <Cards/>\n</Data>\n", "GameFile.xml"},
        {"maps/swamp.xml", nullptr, "swamp.xml:13: field 'Octaves': 'four' is not an integer"},
    };
    for (const Case& c : cases) {
        const auto content = TempDir("content");
        std::filesystem::copy(STAGMIRE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
        if (c.text) {
            std::ofstream(content / c.file) << c.text;
        } else {  // the shipped map with one number spelled out
            std::ifstream in(content / c.file);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            text.replace(text.find("<Octaves>4</Octaves>"), 20, "<Octaves>four</Octaves>");
            std::ofstream(content / c.file) << text;
        }
        const RunResult run =
            Exec("--headless --frames 1 --profile :memory:", "STAGMIRE_CONTENT=" + content.string());
        EXPECT_EQ(run.status, 2) << c.file << ": " << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.file << ": " << run.output;
    }
}

}  // namespace
