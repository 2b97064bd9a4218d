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

// The process id keeps test processes that run side by side apart. Whatever is left under the name
// is deleted first, so a second call with the same name in one process wipes the directory the
// first call returned.
std::filesystem::path TempDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("stagmire-app-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(CommandLineTest, HeadlessRunPrintsTheLoadedDataAndExitsZero) {
    // Both XDG directories point into a fresh temporary home, to keep the run away from the user's
    // own data and log.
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
    // The extra parentheses around the first iterator make this a variable; without them it would
    // declare a function. If the log could not be opened the string is empty and the search below
    // fails.
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("[debug] game analytics: initialised"), std::string::npos);
}

TEST(CommandLineTest, BadCommandLinesGetUsageAndStatusTwo) {
    // Among these are an unknown option, an option without its value, a negative count, a level
    // without its colon and a day that February does not have. Each must be refused by the parser,
    // with the usage text as well as the status.
    for (const char* args :
         {"--bogus", "--frames", "--frames -3", "--level 1", "--quality 7", "--window 10x10", "--fps 0",
          "--clock 2026-12-24T23:00:00", "--clock 2026-02-30T01:00:00.0000000+01:00"}) {
        const RunResult run = Exec(std::string("--headless ") + args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.output.find("usage: stagmire"), std::string::npos) << args << ": " << run.output;
    }
}

TEST(CommandLineTest, HelpAndVersionPrintAndExitZero) {
    for (const char* args : {"-h", "--help"}) {
        const RunResult run = Exec(args);
        EXPECT_EQ(run.status, 0) << args << ": " << run.output;
        // rfind with position 0 can match only at the very start, so this asks whether the output
        // begins with the text. In the option check below, the newline and two spaces pin each
        // option to the start of its line, and the space after it rules out a longer name.
        EXPECT_EQ(run.output.rfind("usage: stagmire", 0), 0u) << run.output;
        // One line per option.
        for (const char* option :
             {"--headless", "--profile PATH", "--frames N", "--screenshot FILE", "--version"})
            EXPECT_NE(run.output.find("\n  " + std::string(option) + " "), std::string::npos) << option;
    }
    const RunResult run = Exec("--version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.rfind("stagmire 0.", 0), 0u) << run.output;
}

// Command lines each option accepts on its own but the run could not honour, refused before it.
TEST(CommandLineTest, OptionsThatCannotWorkAreRefusedUpFront) {
    const auto dir = TempDir("refused");
    // The temporary stream closes at the end of this statement, so the text is on disk before any
    // run opens the file.
    std::ofstream(dir / "notes.txt") << "a shopping list, not a profile\n";
    struct Case {
        std::string args;
        const char* message;
    };
    // Only the last case passes --headless; the others count on being refused before the run
    // starts. 99999999999 is a well-formed number but above 2147483647, the largest 32-bit int, so
    // it gets its own message.
    const Case cases[] = {
        {"--profile ''", "--profile wants a file name"},
        {"--screenshot ''", "--screenshot wants a file name"},
        {"--screenshot shot.png --frames 0", "--screenshot needs at least one frame"},
        {"--frames 99999999999", "it is too large (at most 2147483647)"},
        {"--fps 1", "--fps wants a number from 10 to 1000"},
        {"--headless --profile " + (dir / "notes.txt").string(), "not a profile database"},
    };
    for (const Case& c : cases) {
        const RunResult run = Exec(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << ": " << run.output;
    }
    // The player's file is left as it was, not moved aside.
    std::ifstream in(dir / "notes.txt");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "a shopping list, not a profile");
    // One entry means that notes.txt is alone: the refused run left no renamed copy or new
    // database beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
}

TEST(CommandLineTest, AutoplayStoppedByFramesStillPrintsItsLine) {
    // 30 frames are too few to finish the hunt, so the result is "unfinished" and the status is
    // still 0. No --weapon is given, and the line reports weapon 2.
    const RunResult run = Exec("--headless --autoplay --level 0:0 --frames 30 --profile :memory:");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("{\"mode\":0,\"level\":0,\"weapon\":2,\"result\":\"unfinished\""),
              std::string::npos)
        << run.output;
}

TEST(CommandLineTest, LevelsAndWeaponsTheGameDoesNotHaveAreRefusedByName) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The bad numbers sit just outside the shipped content: mode 1 has levels 0 to 7, so 8 is the
    // first too many, and the two modes are 0 and 1, so 2 is. Weapon ids run from 2 to 7, which
    // leaves 1 just below. Each element spells out Case because the loop cannot deduce a type from
    // bare braces.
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
        // Read on first use, a broken fader graph used to freeze every hunt's intro instead.
        {"animators/ScreenFader.xml", "<animator name='ScreenFader'>\n<<<broken\n",
         "ScreenFader.xml:2: document: not well-formed"},
        {"levels/mode1.xml", "", "levels/mode1.xml: missing; GameFile has 2 modes"},
        {"meta.xml", "<Meta>\n  <Wheel/>\n</Meta>\n", "meta.xml:2: Wheel: no slots"},
    };
    for (const Case& c : cases) {
        // TempDir empties the directory and the shipped content is copied in again, so each case
        // has exactly one broken file.
        const auto content = TempDir("content");
        std::filesystem::copy(STAGMIRE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
        // An empty text means that the file is missing, a null one that the shipped file is
        // edited, and anything else replaces the file. The null test has to come first, since the
        // second half reads through the pointer.
        if (c.text && !*c.text) {
            std::filesystem::remove(content / c.file);
        } else if (c.text) {
            std::ofstream(content / c.file) << c.text;
        } else {  // the shipped map with one number spelled out
            std::ifstream in(content / c.file);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The 20 is the length of the searched text: 9 for the opening tag, 1 for the digit,
            // 10 for the closing tag. If the shipped map no longer holds that text, find returns
            // npos and replace throws, so the test fails instead of running with an unbroken map.
            // No newline is added, so the reported line stays 13.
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
