/*
 * Turns the argument list into an Options value, or into one line saying what is wrong with it.
 * ParseOptions walks the arguments once, stores each value as soon as it has passed its own check,
 * and stops at the first bad one. Rules that involve two options or the disk wait until the walk
 * is over, so the order on the command line does not matter to them. The usage text comes from a
 * separate table that the parser does not read.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>

namespace {

// The number has to fill the whole text: "12" passes, while "12x", " 12" and "+12" fail, because
// std::from_chars skips no spaces and takes no plus sign. A value outside the range of T fails
// too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Why `text` is no number for an option, naming the limit when it is one that is too large.
template <class T>
std::string NumberProblem(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Digits that run to the end but overflow T get the extra words: with a 32-bit int,
    // "99999999999" adds "at most 2147483647". For "abc" or "99999999999x" the answer is empty,
    // since size is not the only trouble there.
    if (ec == std::errc::result_out_of_range && ptr == end)
        return "; it is too large (at most " + std::to_string(std::numeric_limits<T>::max()) + ")";
    return "";
}

// One line per option; an option added to the parser gets its line here.
struct OptionHelp {
    const char* name;
    const char* help;
};
constexpr OptionHelp kOptionHelp[] = {
    {"--headless", "no window, GPU or sound device; fixed frame time 1/fps s"},
    {"--profile PATH", "the player profile to use (:memory: keeps nothing)"},
    {"--level MODE:LEVEL", "go straight into that level"},
    {"--weapon ID", "take the rifle with that weapon number"},
    {"--autoplay", "a bot plays through the game's controls and prints one JSON line"},
    {"--frames N", "stop after N frames"},
    {"--fps N", "headless frame rate, 10 to 1000 (default 60)"},
    {"--seed N", "seed of the random numbers (default 1)"},
    {"--screenshot FILE", "write the last frame as PNG (needs a window)"},
    {"--quality 0|1|2", "graphics quality: 0 high, 1 medium, 2 low"},
    {"--window WxH", "window size (default 1280x720)"},
    {"--viewer MAP|ui|ads|rifle:ID",
     "show a map with its animals, the interface showcase, the ads bench or a rifle"},
    {"--verbose", "debug lines on the terminal too (they always go to the log file)"},
    {"--shots DIR", "with --autoplay: a picture of each moment of the hunt (needs a window)"},
    {"--sdk K=V,...",
     "drive the ads and analytics stand-ins (fill, delay, close, consent, deps, show, report)"},
    {"--background AT:FOR", "go to the background at AT s of game time for FOR s"},
    {"--clock TIME",
     "the wall clock at launch, as 2026-12-24T23:00:00.0000000+01:00 (offset or Z included); it runs on "
     "with the game"},
    {"--script FILE", "play FILE's steps through the game's input: exit 0 at its end, 1 at a failed step"},
    {"--version", "print the version and exit"},
    {"-h, --help", "print this help and exit"},
};

const std::string& BuildUsage() {
    // Built at the first call and kept in a static, so the pointer that UsageText hands out stays
    // valid after the call and must not be freed.
    static const std::string text = [] {
        std::string t = "usage: stagmire [options]\n";
        for (const OptionHelp& o : kOptionHelp) {
            std::string line = "  " + std::string(o.name);
            // The help starts after 24 characters, or two spaces after a name too long for that.
            // The --headless entry has 12 characters with its indent and is padded to 24; the
            // --viewer entry has 30 and is padded to 32.
            line.resize(std::max<size_t>(line.size() + 2, 24), ' ');
            t += line + o.help + "\n";
        }
        return t;
    }();
    return text;
}

}  // namespace

const char* UsageText() {
    return BuildUsage().c_str();
}

const char* VersionText() {
    // STAGMIRE_VERSION has to be a macro for a string literal, since the compiler joins it with
    // the literals on either side.
    return "stagmire " STAGMIRE_VERSION "\n";
}

namespace {

// What each option allows on its own but the run could not do, refused before it starts.
bool CheckCombination(const Options& o, std::string& error) {
    if (!o.screenshot.empty()) {
        if (o.frames && *o.frames == 0) {
            error = "option --screenshot needs at least one frame, got --frames 0";
            return false;
        }
        // A bare file name such as "a.png" has an empty parent path and means the current folder,
        // so there is nothing to look up. Any other folder must exist already; unlike the one for
        // --shots, it is not made here.
        const std::filesystem::path parent = std::filesystem::path(o.screenshot).parent_path();
        std::error_code ec;
        if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
            error = "option --screenshot: folder '" + parent.string() + "' does not exist";
            return false;
        }
    }
    if (!o.shots.empty()) {
        if (!o.autoplay) {
            error = "option --shots needs --autoplay (the bot takes the pictures as it plays)";
            return false;
        }
        if (o.headless) {
            error =
                "option --shots needs the renderer: leave out --headless (SDL_VIDEODRIVER=offscreen draws "
                "without a display)";
            return false;
        }
        std::error_code ec;
        // Parsing changes the disk here: the folder and its missing parents are made before the
        // game starts. The error code only keeps the calls from throwing; the is_directory test
        // decides, so a folder that was there before passes and a plain file of that name does
        // not.
        std::filesystem::create_directories(o.shots, ec);
        if (!std::filesystem::is_directory(o.shots, ec)) {
            error = "option --shots: cannot make the folder '" + o.shots + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

// The list must come without the program name, because the entry at index 0 is read as an option
// like the others. On failure the result still holds what was set before the bad argument, so a
// caller should not run with it.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    auto needValue = [&](size_t& i, std::string& value) {
        // A following word with two dashes counts as the next option, so "--profile --headless"
        // reports a missing value. A single dash passes, which lets "--frames -1" reach its range
        // check. An empty argument passes as well, so --profile, --shots and --screenshot test for
        // it themselves.
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            error = "option " + args[i] + " needs a value";
            return false;
        }
        value = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "-h" || a == "--help") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--profile") {
            if (!needValue(i, v)) return false;
            if (v.empty()) {
                error = "option --profile wants a file name, got ''";
                return false;
            }
            out.profile = v;
        } else if (a == "--level") {
            if (!needValue(i, v)) return false;
            // Splits at the first colon: "1:2" gives 1 and 2, while "1:2:3" leaves "2:3" as the
            // second number, which fails. Both halves go into locals first, so mode and level are
            // set together or not at all.
            const size_t colon = v.find(':');
            int m = 0, l = 0;
            if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), m) ||
                !ParseNumber(v.substr(colon + 1), l) || m < 0 || l < 0) {
                error = "option --level wants MODE:LEVEL with two numbers >= 0, got '" + v + "'";
                return false;
            }
            out.mode = m;
            out.level = l;
        } else if (a == "--weapon") {
            int w = 0;
            if (!needValue(i, v)) return false;
            if (!ParseNumber(v, w) || w < 0) {
                error = "option --weapon wants a weapon number >= 0, got '" + v + "'";
                return false;
            }
            out.weapon = w;
        } else if (a == "--frames") {
            int n = 0;
            if (!needValue(i, v)) return false;
            if (!ParseNumber(v, n) || n < 0) {
                error = "option --frames wants a number >= 0, got '" + v + "'" + NumberProblem<int>(v);
                return false;
            }
            out.frames = n;
        } else if (a == "--fps") {
            int n = 0;
            if (!needValue(i, v)) return false;
            // Below 10 a frame would step the game more than 0.1 s at once, which the
            // window never does either: the slow-motion camera and the mission would not end.
            if (!ParseNumber(v, n) || n < 10 || n > 1000) {
                error = "option --fps wants a number from 10 to 1000, got '" + v + "'";
                return false;
            }
            out.fps = n;
        } else if (a == "--seed") {
            uint64_t n = 0;
            if (!needValue(i, v)) return false;
            // std::from_chars takes no minus sign for an unsigned type, so "-1" fails here and no
            // lower bound has to be tested.
            if (!ParseNumber(v, n)) {
                error =
                    "option --seed wants a whole number >= 0, got '" + v + "'" + NumberProblem<uint64_t>(v);
                return false;
            }
            out.seed = n;
        } else if (a == "--shots") {
            if (!needValue(i, v)) return false;
            if (v.empty()) {
                error = "option --shots wants a folder, got ''";
                return false;
            }
            out.shots = v;
        } else if (a == "--screenshot") {
            if (!needValue(i, v)) return false;
            if (v.empty()) {
                error = "option --screenshot wants a file name, got ''";
                return false;
            }
            out.screenshot = v;
        } else if (a == "--quality") {
            int q = 0;
            if (!needValue(i, v)) return false;
            if (!ParseNumber(v, q) || q < 0 || q > 2) {
                error = "option --quality wants 0, 1 or 2, got '" + v + "'";
                return false;
            }
            out.quality = q;
        } else if (a == "--window") {
            if (!needValue(i, v)) return false;
            // Only a small x separates the sizes: "1280x720" splits into 1280 and 720, while
            // "1280X720" is refused.
            const size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "option --window wants WIDTHxHEIGHT (64 to 16384 each), got '" + v + "'";
                return false;
            }
            out.windowWidth = w;
            out.windowHeight = h;
        } else if (a == "--sdk") {
            // The parser of the items writes its own error. A second --sdk adds to the same
            // struct, so "--sdk fill=0 --sdk delay=5" sets both keys.
            if (!needValue(i, v) || !ParseSdkOptions(v, out.sdk, error)) return false;
        } else if (a == "--background") {
            BackgroundSpan span;
            if (!needValue(i, v) || !ParseBackground(v, span, error)) return false;
            out.background = span;
        } else if (a == "--script") {
            if (!needValue(i, v)) return false;
            out.script = v;
        } else if (a == "--clock") {
            if (!needValue(i, v)) return false;
            engine::DateTime at;
            if (!engine::DateTime::ParseRoundTrip(v, at)) {
                error =
                    "option --clock wants a round-trip time such as 2026-12-24T23:00:00.0000000+01:00 "
                    "(seven fraction digits, then an offset or Z), got '" +
                    v + "'";
                return false;
            }
            out.clock = at;
        } else if (a == "--viewer") {
            if (!needValue(i, v)) return false;
            out.viewer = v;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Tested after the loop, when both fields are final whichever option came first.
    if (!out.script.empty() && out.autoplay) {
        error = "--script and --autoplay both drive the game: use one of them";
        return false;
    }
    return CheckCombination(out, error);
}
