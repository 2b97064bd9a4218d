#include "Options.h"

#include <charconv>
#include <limits>

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

const char* UsageText() {
    return "usage: stagmire [--headless] [--profile PATH] [--level MODE:LEVEL] [--weapon ID] [--autoplay]\n"
           "                [--frames N] [--fps N] [--seed N] [--screenshot FILE] [--quality 0|1|2]\n"
           "                [--window WxH] [--viewer MAP|ui|rifle:ID] [--verbose]\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    auto needValue = [&](size_t& i, std::string& value) {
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
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--profile") {
            if (!needValue(i, v)) return false;
            out.profile = v;
        } else if (a == "--level") {
            if (!needValue(i, v)) return false;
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
                error = "option --frames wants a number >= 0, got '" + v + "'";
                return false;
            }
            out.frames = n;
        } else if (a == "--fps") {
            int n = 0;
            if (!needValue(i, v)) return false;
            if (!ParseNumber(v, n) || n < 1 || n > 1000) {
                error = "option --fps wants a number from 1 to 1000, got '" + v + "'";
                return false;
            }
            out.fps = n;
        } else if (a == "--seed") {
            uint64_t n = 0;
            if (!needValue(i, v)) return false;
            if (!ParseNumber(v, n)) {
                error = "option --seed wants a whole number >= 0, got '" + v + "'";
                return false;
            }
            out.seed = n;
        } else if (a == "--screenshot") {
            if (!needValue(i, v)) return false;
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
            const size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "option --window wants WIDTHxHEIGHT (64 to 16384 each), got '" + v + "'";
                return false;
            }
            out.windowWidth = w;
            out.windowHeight = h;
        } else if (a == "--viewer") {
            if (!needValue(i, v)) return false;
            out.viewer = v;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}
