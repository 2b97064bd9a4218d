#pragma once
// Where the game keeps its files on a desktop: XDG folders with a "stagmire" subfolder.

#include <string>

namespace engine {

struct Paths {
    // $XDG_DATA_HOME/stagmire, or ~/.local/share/stagmire. Created on first use.
    static std::string UserDataDir();
    // $XDG_STATE_HOME/stagmire, or ~/.local/state/stagmire (log file). Created on first use.
    static std::string UserStateDir();
    // The content folder: $STAGMIRE_CONTENT when set, else share/stagmire beside the executable's
    // bin/ folder (the build tree has the same layout), else content/ in the working folder.
    static std::string ContentDir();
    // Overrides for tests and tools; an empty string restores the default.
    static void SetUserDataDir(const std::string& dir);
    static void SetContentDir(const std::string& dir);
    // Creates the folder and its parents; false when that fails.
    static bool MakeDirs(const std::string& dir);
};

}  // namespace engine
