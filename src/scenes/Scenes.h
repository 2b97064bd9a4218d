#pragma once
// The game's named scenes and how a run begins. The executable checks the required content,
// registers every scene and loads the start-up scene; the rest follows from the game itself.

#include <cstdint>
#include <optional>
#include <string>

namespace scenes {

inline constexpr const char* kStartUpScene = "StartUp";

struct LaunchSettings {
    std::optional<int> mode;  // level to play first (--level MODE:LEVEL)
    std::optional<int> level;
    std::optional<int> weapon;   // weapon type number taken into missions
    std::optional<int> quality;  // forces the graphics quality level
    bool autoplay = false;       // a bot plays through the game's own input
    std::string script;          // --script FILE, already checked by CheckScript
    std::string shots;           // with autoplay: the folder for a picture of each moment
    bool headless = false;
    uint64_t seed = 1;
};

// Names the game's layers and fills the sound bank with the game's sounds: the first thing a run
// (or a test main) does.
void RegisterGameContent();

// Loads and checks the required content (the game data file) and registers every scene. On bad
// content returns false with one message naming the file, the line and the problem.
bool RegisterScenes(std::string& error);

// Builds the start-up scene with the persistent services and applies the launch settings.
bool Launch(const LaunchSettings& settings, std::string& error);

// One line describing the loaded game data, printed by headless runs.
std::string SummaryLine();

}  // namespace scenes
