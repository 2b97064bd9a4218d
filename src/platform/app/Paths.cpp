/*
 * Works out the folders for user data, state and content, checking overrides first, then
 * environment variables, then defaults. The overrides are plain static strings without a lock, so
 * set them before other threads ask for paths. The data override does not affect the state folder.
 */
#include "platform/app/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

// Where the content is from the folder of the executable: the installed layout (bin/ beside
// share/stagmire/), which the build tree copies with a link.
#ifndef STAGMIRE_CONTENT_FROM_EXE
#define STAGMIRE_CONTENT_FROM_EXE "../share/stagmire"
#endif

namespace engine {
namespace {

std::string& DataOverride() {
    static std::string dir;
    return dir;
}
std::string& ContentOverride() {
    static std::string dir;
    return dir;
}

std::string ContentBesideExecutable() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    // For /opt/game/bin/hunt the default gives /opt/game/bin/../share/stagmire, which normalises
    // to /opt/game/share/stagmire.
    const std::filesystem::path dir = exe.parent_path() / STAGMIRE_CONTENT_FROM_EXE;
    if (!std::filesystem::is_directory(dir, ec)) return {};
    return dir.lexically_normal().string();
}

std::string XdgDir(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    std::string base;
    if (value && *value) {
        base = value;
    } else {
        const char* home = std::getenv("HOME");
        // Without HOME the folder ends up under the working folder, as in ./.local/share/stagmire.
        base = std::string(home && *home ? home : ".") + "/" + fallback;
    }
    std::string dir = base + "/stagmire";
    Paths::MakeDirs(dir);
    return dir;
}

}  // namespace

std::string Paths::UserDataDir() {
    if (!DataOverride().empty()) return DataOverride();
    return XdgDir("XDG_DATA_HOME", ".local/share");
}

std::string Paths::UserStateDir() {
    return XdgDir("XDG_STATE_HOME", ".local/state");
}

std::string Paths::ContentDir() {
    if (!ContentOverride().empty()) return ContentOverride();
    const char* value = std::getenv("STAGMIRE_CONTENT");
    if (value && *value) return value;
    // Looked up once per process, including a failed lookup; the override and the variable above
    // are checked on every call.
    static const std::string beside = ContentBesideExecutable();
    return beside.empty() ? "content" : beside;
}

void Paths::SetUserDataDir(const std::string& dir) {
    DataOverride() = dir;
    if (!dir.empty()) MakeDirs(dir);
}

void Paths::SetContentDir(const std::string& dir) {
    ContentOverride() = dir;
}

bool Paths::MakeDirs(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return !ec;
}

}  // namespace engine
