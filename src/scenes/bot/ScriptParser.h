#pragma once
// The scripts of --script FILE: one command a line, '#' starts a comment (outside quotes).
//
//   tap PATH                    wait until PATH is active and on top at its centre and no ad is
//                               up or coming up, then tap it
//   drag PATH DX DY [FRAMES]    a finger from PATH's centre moved by (DX, DY) pixels, +y up
//   hold BUTTON SECONDS         a virtual button held for that long (game time)
//   wait N | wait 2.5s          frames, or seconds of game time
//   expect screen NAME          the menu's or the mission's current screen
//   expect scene NAME           a loaded scene
//   expect text PATH "TEXT"     a label's text
//   expect active|inactive|blocked PATH
//   timeout S                   how long each expect and tap waits (10 game seconds at first)
//   hunt                        the bot plays the mission until the results' buttons show
//   video yes|no                the pending rewarded video's answer: given by the script without
//                               an ad manager, checked against the ad network's stand-in with one
//   profile [KEY...]            prints "profile KEY=VALUE" lines (every key without names)
//   set KEY VALUE               an int in the profile; only at the top, before any other command
//   clock +Nd | +Nh | TIME      the wall clock moved on by N days or hours, or set to a round-trip TIME
//   screenshot FILE             a PNG of the frame (not headless)

#include <cstdint>
#include <string>
#include <vector>

namespace scenes::bot {

struct ScriptCommand {
    enum class Kind {
        Tap,
        Drag,
        Hold,
        WaitFrames,
        WaitSeconds,
        ExpectScreen,
        ExpectScene,
        ExpectText,
        ExpectActive,
        ExpectInactive,
        ExpectBlocked,
        Timeout,
        Hunt,
        Video,
        Profile,
        Set,
        Screenshot,
        Clock,
    };
    Kind kind = Kind::WaitFrames;
    int line = 0;                   // 1-based line of the file
    std::string target;             // path, button, screen, scene, key or file
    std::string text;               // expect text
    std::vector<std::string> keys;  // profile
    float dx = 0.0f, dy = 0.0f;     // drag, pixels
    int frames = 0;                 // wait, drag
    double seconds = 0.0;           // wait, hold, timeout
    int value = 0;                  // set
    bool yes = false;               // video
    int64_t clockTicks = 0;         // clock +N: the span in 100 ns ticks
    bool clockSet = false;          // clock TIME: `text` holds the time
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

// On a bad script returns false with `error` as "FILE:LINE: what is wrong".
bool ParseScript(const std::string& text, const std::string& file, Script& out, std::string& error);
// Reads and parses a file; a file that cannot be read is an error too.
bool LoadScript(const std::string& path, Script& out, std::string& error);

}  // namespace scenes::bot
