// The --script parser: what each command line becomes, and the message a bad line gets.

#include <gtest/gtest.h>

#include "scenes/bot/ScriptParser.h"

namespace {

using scenes::bot::ParseScript;
using scenes::bot::Script;
using Kind = scenes::bot::ScriptCommand::Kind;

// One script is parsed once, then checked in two passes: the kind of each command by position,
// then selected arguments by index. Indices count commands, not lines, so the 24 lines give 22
// commands. A command added in the middle shifts the later indices below as well as the kinds
// table.
TEST(ScriptParserTest, EveryCommandWithItsArguments) {
    // Adjacent literals join into one string, so each needs its own \n; without it two commands
    // would run together and the line numbers would shift.
    const char* text =
        "# a comment line\n"
        "set StagmireCash 500\n"
        "\n"
        "tap MenuCanvas/Screens/MainScreen/Play   # trailing comment\n"
        "drag A/B 12 -30.5 4\n"
        "drag A/B 1 2\n"
        "hold Fire1 0.5\n"
        "wait 12\n"
        "wait 2.5s\n"
        "expect screen Main\n"
        "expect scene MainMenu\n"
        "expect text A/Label \"XPS :05/224 # not a comment\"\n"
        "expect active A\n"
        "expect inactive A\n"
        "expect blocked A\n"
        "timeout 3\n"
        "hunt\n"
        "video no\n"
        "profile StagmireCash StagmireGold\n"
        "profile\n"
        "screenshot /tmp/x.png\n"
        "clock +1d\n"
        "clock +3h\n"
        "clock 2027-01-01T01:00:00.0000000+01:00\n";
    Script s;
    std::string error;
    ASSERT_TRUE(ParseScript(text, "t.txt", s, error)) << error;
    const Kind kinds[] = {Kind::Set,           Kind::Tap,        Kind::Drag,         Kind::Drag,
                          Kind::Hold,          Kind::WaitFrames, Kind::WaitSeconds,  Kind::ExpectScreen,
                          Kind::ExpectScene,   Kind::ExpectText, Kind::ExpectActive, Kind::ExpectInactive,
                          Kind::ExpectBlocked, Kind::Timeout,    Kind::Hunt,         Kind::Video,
                          Kind::Profile,       Kind::Profile,    Kind::Screenshot,   Kind::Clock,
                          Kind::Clock,         Kind::Clock};
    // Fatal on a mismatch, since the loop reads kinds[i] and the checks below index the commands
    // up to 21.
    ASSERT_EQ(s.commands.size(), std::size(kinds));
    for (size_t i = 0; i < s.commands.size(); ++i) EXPECT_EQ(s.commands[i].kind, kinds[i]) << i;
    EXPECT_EQ(s.commands[0].target, "StagmireCash");
    EXPECT_EQ(s.commands[0].value, 500);
    EXPECT_EQ(s.commands[1].target, "MenuCanvas/Screens/MainScreen/Play");
    EXPECT_EQ(s.commands[1].line, 4);
    EXPECT_FLOAT_EQ(s.commands[2].dy, -30.5f);
    EXPECT_EQ(s.commands[2].frames, 4);
    EXPECT_EQ(s.commands[3].frames, 10) << "a drag takes 10 frames unless told";
    // The suffix picks the kind: "wait 12" became WaitFrames at index 5, "wait 2.5s" WaitSeconds
    // here.
    EXPECT_DOUBLE_EQ(s.commands[6].seconds, 2.5);
    // Inside quotes a # is plain text, whereas after the tap's path it started a comment that was
    // dropped along with the spaces before it.
    EXPECT_EQ(s.commands[9].text, "XPS :05/224 # not a comment");
    EXPECT_FALSE(s.commands[15].yes);
    EXPECT_EQ(s.commands[16].keys, (std::vector<std::string>{"StagmireCash", "StagmireGold"}));
    EXPECT_TRUE(s.commands[17].keys.empty());
    // Offsets are held in ticks, 10,000,000 to the second: +1d is 86,400 s, or 864,000,000,000
    // ticks. The LL suffix makes the last multiplication 64-bit, as the product does not fit a
    // 32-bit int.
    EXPECT_EQ(s.commands[19].clockTicks, 24 * 3600 * 10'000'000LL);
    EXPECT_EQ(s.commands[20].clockTicks, 3 * 3600 * 10'000'000LL);
    EXPECT_TRUE(s.commands[21].clockSet);
    EXPECT_EQ(s.commands[21].text, "2027-01-01T01:00:00.0000000+01:00");
}

// Messages are compared whole, so rewording one in the parser means changing its row here.
TEST(ScriptParserTest, BadLinesAreNamedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"jump A", "s.txt:1: unknown command 'jump'"},
        {"tap", "s.txt:1: usage: tap PATH"},
        {"\n\ntap A B", "s.txt:3: usage: tap PATH"},
        {"wait soon", "s.txt:1: wait: 'soon' is not a number of frames (or seconds, as 2.5s)"},
        {"wait -1s", "s.txt:1: wait: '-1s' is not a time from 0s to 3600s"},
        {"drag A x 3", "s.txt:1: drag: DX and DY are pixels, not 'x 3'"},
        {"drag A 1 2 0", "s.txt:1: drag: FRAMES is a whole number from 1 to 600, not '0'"},
        {"expect text A Main", "s.txt:1: usage: expect text PATH \"TEXT\""},
        {"expect text A \"open", "s.txt:1: unclosed quote"},
        {"expect colour A",
         "s.txt:1: expect: unknown check 'colour' (screen, scene, text, active, inactive, blocked)"},
        {"video maybe", "s.txt:1: usage: video yes|no"},
        {"timeout 0", "s.txt:1: timeout: '0' is not a number of seconds above 0 and up to 3600"},
        {"set StagmireCash lots", "s.txt:1: set: VALUE is a whole number, not 'lots'"},
        {"clock tomorrow",
         "s.txt:1: clock: 'tomorrow' is neither +Nd / +Nh (N from 0 to 3660) nor a round-trip time such as "
         "2026-12-24T23:00:00.0000000+01:00"},
        {"clock +1w",
         "s.txt:1: clock: '+1w' is neither +Nd / +Nh (N from 0 to 3660) nor a round-trip time such as "
         "2026-12-24T23:00:00.0000000+01:00"},
        {"wait 1\nset StagmireCash 5",
         "s.txt:2: set: only at the top of the script, before the game's first frame"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a message left by one row cannot satisfy the next.
        Script s;
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, "s.txt", s, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
