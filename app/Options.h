#pragma once
// The command line:
//   stagmire [--headless] [--profile PATH] [--level MODE:LEVEL] [--weapon ID] [--autoplay]
//            [--frames N] [--fps N] [--seed N] [--screenshot FILE] [--quality 0|1|2]
//            [--window WxH] [--viewer MAP|ui|rifle:ID] [--verbose]

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::string profile;      // empty: the default profile file
    std::optional<int> mode;  // --level MODE:LEVEL
    std::optional<int> level;
    std::optional<int> weapon;  // a weapon type number
    bool autoplay = false;
    std::optional<int> frames;  // run this many frames, then exit
    int fps = 60;               // headless frame rate [1 .. 1000]
    uint64_t seed = 1;
    std::string screenshot;      // PNG written after the last frame
    std::optional<int> quality;  // 0 high, 1 medium, 2 low
    int windowWidth = 1280;
    int windowHeight = 720;
    std::string viewer;    // a map name, "ui" or "rifle:ID"
    bool verbose = false;  // debug lines on stderr too, not only in the log file
};

// Parses argv. On a bad command line returns false and fills `error` with one line naming the
// option and the problem.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* UsageText();
