/*
 * Turns script text into a list of ScriptCommand values, one for each line that holds words.
 * LoadScript reads a whole file and passes it to ParseScript, which cuts each line with Split,
 * picks a branch by the first word, and checks word counts and ranges before it appends the
 * command. The first bad line ends the parse with a message that names file and line. Commands
 * from earlier lines are still in the output then, so a caller must go by the returned bool.
 */
#include "scenes/bot/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/text/DateTime.h"

namespace scenes::bot {
namespace {

using Kind = ScriptCommand::Kind;

// Splits a line into words; "..." is one word (\" and \\ inside). Stops at '#' outside quotes.
bool Split(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted,
           std::string& error) {
    // `words` and `quoted` grow in step, so quoted[i] tells whether words[i] was written in
    // quotes. A closing quote ends its word at once: "a"b gives the two words a and b.
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // '\r' counts as a blank because LoadScript reads in binary mode: a CRLF file leaves one
        // at the end of each line, and it would otherwise stick to the last word.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word could start, so the # in an unquoted Row#2 is part of the word.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash takes the next character as it stands, so \n gives a plain n. At the
                // very end of the line it is kept as itself, and the line then fails for want of a
                // closing quote.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
            // Pushed even when empty: "" is a word and counts towards the arity.
            words.push_back(word);
            quoted.push_back(true);
            continue;
        }
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        words.push_back(word);
        quoted.push_back(false);
    }
    return true;
}

// Succeeds only if the whole word is read: "12x" stops short of `end`, and an empty word, a
// leading '+' or a value too large for int gives an error code. A minus sign is accepted, so
// callers check the range themselves.
bool Int(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Uses the classic locale so that "2.5" reads the same whatever the global locale's decimal point
// is.
bool Number(const std::string& s, double& out) {
    if (s.empty()) return false;
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    in >> out;
    // The stream is tested before peek(), because peek() at the end of the input sets the fail bit
    // itself. "1.5x" is refused since the x is left over.
    return in && in.peek() == EOF && std::isfinite(out);
}

}  // namespace

bool ParseScript(const std::string& text, const std::string& file, Script& out, std::string& error) {
    out.file = file;
    out.commands.clear();
    std::istringstream lines(text);
    std::string line;
    // Counts blank and comment lines too, so messages and ScriptCommand::line match what an editor
    // shows.
    int number = 0;
    bool acted = false;  // a command other than set came already
    while (std::getline(lines, line)) {
        ++number;
        std::vector<std::string> w;
        std::vector<bool> quoted;
        std::string problem;
        // Returns false every time, so a branch can set the message and leave in one statement.
        auto fail = [&](const std::string& what) {
            error = file + ":" + std::to_string(number) + ": " + what;
            return false;
        };
        if (!Split(line, w, quoted, problem)) return fail(problem);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = number;
        const std::string& verb = w[0];
        const size_t n = w.size();
        // The limits include the verb itself: "tap PATH" is arity(2, 2). On a mismatch the usage
        // text goes into `problem`, which the caller passes to `fail`.
        auto arity = [&](size_t lo, size_t hi, const char* usage) {
            if (n < lo || n > hi) {
                problem = std::string("usage: ") + usage;
                return false;
            }
            return true;
        };
        if (verb == "tap") {
            if (!arity(2, 2, "tap PATH")) return fail(problem);
            c.kind = Kind::Tap;
            c.target = w[1];
        } else if (verb == "drag") {
            if (!arity(4, 5, "drag PATH DX DY [FRAMES]")) return fail(problem);
            double dx = 0, dy = 0;
            if (!Number(w[2], dx) || !Number(w[3], dy))
                return fail("drag: DX and DY are pixels, not '" + w[2] + " " + w[3] + "'");
            c.kind = Kind::Drag;
            c.target = w[1];
            c.dx = static_cast<float>(dx);
            c.dy = static_cast<float>(dy);
            // Stands when the line has four words; a fifth word overwrites it and must then lie
            // from 1 to 600.
            c.frames = 10;
            if (n == 5 && (!Int(w[4], c.frames) || c.frames < 1 || c.frames > 600))
                return fail("drag: FRAMES is a whole number from 1 to 600, not '" + w[4] + "'");
        } else if (verb == "hold") {
            if (!arity(3, 3, "hold BUTTON SECONDS")) return fail(problem);
            c.kind = Kind::Hold;
            c.target = w[1];
            if (!Number(w[2], c.seconds) || c.seconds < 0 || c.seconds > 3600)
                return fail("hold: SECONDS is a number from 0 to 3600, not '" + w[2] + "'");
        } else if (verb == "wait") {
            if (!arity(2, 2, "wait N | wait SECONDSs")) return fail(problem);
            const std::string& a = w[1];
            // The last letter picks the unit: "90" is 90 frames, "2.5s" is 2.5 seconds. A lone "s"
            // leaves an empty number and fails. The empty() test keeps back() off an empty quoted
            // word, which then fails as a frame count.
            if (!a.empty() && a.back() == 's') {
                c.kind = Kind::WaitSeconds;
                if (!Number(a.substr(0, a.size() - 1), c.seconds) || c.seconds < 0 || c.seconds > 3600)
                    return fail("wait: '" + a + "' is not a time from 0s to 3600s");
            } else {
                c.kind = Kind::WaitFrames;
                if (!Int(a, c.frames) || c.frames < 0 || c.frames > 1000000)
                    return fail("wait: '" + a + "' is not a number of frames (or seconds, as 2.5s)");
            }
        } else if (verb == "expect") {
            if (n < 2) return fail("usage: expect screen|scene|text|active|inactive|blocked ...");
            const std::string& what = w[1];
            if (what == "screen" || what == "scene") {
                if (n != 3) return fail("usage: expect " + what + " NAME");
                c.kind = what == "screen" ? Kind::ExpectScreen : Kind::ExpectScene;
                c.target = w[2];
            } else if (what == "text") {
                // The text must be in quotes even if it is a single word; an empty "" is accepted.
                if (n != 4 || !quoted[3]) return fail("usage: expect text PATH \"TEXT\"");
                c.kind = Kind::ExpectText;
                c.target = w[2];
                c.text = w[3];
            } else if (what == "active" || what == "inactive" || what == "blocked") {
                if (n != 3) return fail("usage: expect " + what + " PATH");
                c.kind = what == "active"     ? Kind::ExpectActive
                         : what == "inactive" ? Kind::ExpectInactive
                                              : Kind::ExpectBlocked;
                c.target = w[2];
            } else {
                return fail("expect: unknown check '" + what +
                            "' (screen, scene, text, active, inactive, blocked)");
            }
        } else if (verb == "timeout") {
            if (!arity(2, 2, "timeout SECONDS")) return fail(problem);
            c.kind = Kind::Timeout;
            // Zero is refused here, unlike in hold and wait, because the driver's timeout has to
            // stay above 0.
            if (!Number(w[1], c.seconds) || c.seconds <= 0 || c.seconds > 3600)
                return fail("timeout: '" + w[1] + "' is not a number of seconds above 0 and up to 3600");
        } else if (verb == "hunt") {
            if (!arity(1, 1, "hunt")) return fail(problem);
            c.kind = Kind::Hunt;
        } else if (verb == "video") {
            // The arity test comes first so that w[1] is read only when it exists.
            if (!arity(2, 2, "video yes|no") || (w[1] != "yes" && w[1] != "no"))
                return fail("usage: video yes|no");
            c.kind = Kind::Video;
            c.yes = w[1] == "yes";
        } else if (verb == "profile") {
            c.kind = Kind::Profile;
            // Takes any number of names; with none, `keys` stays empty, which asks for every key.
            c.keys.assign(w.begin() + 1, w.end());
        } else if (verb == "set") {
            if (!arity(3, 3, "set KEY VALUE")) return fail(problem);
            if (acted) return fail("set: only at the top of the script, before the game's first frame");
            c.kind = Kind::Set;
            c.target = w[1];
            if (!Int(w[2], c.value)) return fail("set: VALUE is a whole number, not '" + w[2] + "'");
        } else if (verb == "clock") {
            if (!arity(2, 2, "clock +Nd | +Nh | TIME")) return fail(problem);
            c.kind = Kind::Clock;
            const std::string& a = w[1];
            int count = 0;
            engine::DateTime at;
            // Three characters are the shortest form, as in "+3d", where substr(1, 1) leaves "3".
            // The count >= 0 test stops "+-3d", which Int would read as -3. A count above 3660
            // falls through to the time format below.
            if (a.size() >= 3 && a[0] == '+' && (a.back() == 'd' || a.back() == 'h') &&
                Int(a.substr(1, a.size() - 2), count) && count >= 0 && count <= 3660) {
                // "+2h" becomes two hours of ticks. `clockSet` stays false, which marks the
                // command as a shift.
                c.clockTicks = count * (a.back() == 'd' ? engine::TimeSpan::TicksPerDay
                                                        : engine::TimeSpan::TicksPerHour);
            } else if (engine::DateTime::ParseRoundTrip(a, at)) {
                // The parse only proves that the time is readable; `at` is dropped and the command
                // carries the original words.
                c.clockSet = true;
                c.text = a;
            } else {
                return fail("clock: '" + a +
                            "' is neither +Nd / +Nh (N from 0 to 3660) nor a round-trip time such as "
                            "2026-12-24T23:00:00.0000000+01:00");
            }
        } else if (verb == "screenshot") {
            if (!arity(2, 2, "screenshot FILE")) return fail(problem);
            c.kind = Kind::Screenshot;
            c.target = w[1];
        } else {
            return fail("unknown command '" + verb + "'");
        }
        // Any other command closes the top section, even timeout or clock, so a set after one of
        // them is refused.
        if (c.kind != Kind::Set) acted = true;
        out.commands.push_back(std::move(c));
    }
    return true;
}

bool LoadScript(const std::string& path, Script& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script";
        return false;
    }
    // An empty file gives an empty string, which parses as a valid script without commands.
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), path, out, error);
}

}  // namespace scenes::bot
