#pragma once
// The command line; UsageText() gives one line per option.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SdkOptions.h"
#include "platform/text/DateTime.h"

struct Options {
    bool help = false;     // -h, --help: print the usage and exit 0
    bool version = false;  // --version: print the version and exit 0
    bool headless = false;
    std::string profile;      // empty: the default profile file
    std::optional<int> mode;  // --level MODE:LEVEL
    std::optional<int> level;
    std::optional<int> weapon;  // a weapon type number
    bool autoplay = false;
    std::optional<int> frames;  // run this many frames, then exit
    int fps = 60;               // headless frame rate [10 .. 1000]
    uint64_t seed = 1;
    std::string screenshot;      // PNG written after the last frame
    std::optional<int> quality;  // 0 high, 1 medium, 2 low
    int windowWidth = 1280;
    int windowHeight = 720;
    std::string viewer;                        // a map name, "ui" or "rifle:ID"
    SdkOptions sdk;                            // --sdk K=V,...
    std::optional<BackgroundSpan> background;  // --background AT:FOR
    std::string script;                        // --script FILE: steps played through the game's own input
    bool verbose = false;                      // debug lines on stderr too, not only in the log file
    std::string shots;                         // --shots DIR: with --autoplay, a PNG of each moment
    std::optional<engine::DateTime> clock;     // --clock TIME: the wall clock at launch (round-trip text)
};

// Parses argv. On a bad command line returns false and fills `error` with one line naming the
// option and the problem.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* UsageText();
const char* VersionText();
