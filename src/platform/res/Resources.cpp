/*
 * Finds and reads text files below the content folder and keeps a process-wide table of generated
 * assets. LoadText, Exists and FullPath share one route: CheckPath may refuse the path, then Find
 * tries the candidate names on disk. The asset side is separate and does not touch the disk: the
 * header's templates erase the type of a shared pointer and go through Store and Fetch, which
 * share one registry behind a mutex.
 */
#include "platform/res/Resources.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/app/Paths.h"
#include "platform/res/FileRead.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Why a resource path is refused, or empty when it is acceptable.
std::string CheckPath(std::string_view path) {
    if (path.empty()) return "the resource path is empty";
    if (path.find('\0') != std::string_view::npos) return "the resource path contains a NUL character";
    if (path.front() == '/' || path.front() == '\\' || (path.size() >= 2 && path[1] == ':'))
        return "absolute paths are not allowed; give a path relative to the content folder";
    // Components are checked one at a time, so "a/../b" is refused while a name like "a..b"
    // passes. The last component sets start to size + 1, which ends the loop.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return "'..' is not allowed in a resource path";
        start = end + 1;
    }
    return {};
}

std::vector<std::string> Candidates(std::string_view path) {
    const std::string base = Paths::ContentDir() + "/" + std::string(path);
    return {base, base + ".xml", base + ".txt"};
}

std::string Find(std::string_view path) {
    for (const std::string& candidate : Candidates(path)) {
        std::error_code ec;
        // The error_code overload turns a file system failure into a plain miss instead of an
        // exception. Only regular files count, so a folder called "levels" does not hide
        // "levels.xml".
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

struct Generated {
    std::shared_ptr<void> asset;
    std::type_index type = typeid(void);
};

struct Registry {
    std::mutex mutex;
    // std::less<> lets Fetch search with a string_view without building a string.
    std::map<std::string, Generated, std::less<>> assets;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

bool Resources::LoadText(std::string_view path, std::string& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "resource '" + std::string(path) + "': " + why;
        return false;
    };
    if (std::string refused = CheckPath(path); !refused.empty()) return fail(refused);
    const std::string file = Find(path);
    if (file.empty()) {
        return fail("not found in " + Paths::ContentDir() +
                    " (tried the name as given and with .xml and .txt)");
    }
    std::string why;
    if (!ReadFileText(file, out, &why)) return fail(why);
    return true;
}

bool Resources::Exists(std::string_view path) {
    return !FullPath(path).empty();
}

std::string Resources::FullPath(std::string_view path) {
    if (!CheckPath(path).empty()) return {};
    return Find(path);
}

void Resources::Store(std::string path, std::shared_ptr<void> asset, std::type_index type) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (!asset) {
        registry.assets.erase(path);
        return;
    }
    registry.assets[std::move(path)] = Generated{std::move(asset), type};
}

std::shared_ptr<void> Resources::Fetch(std::string_view path, std::type_index type) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto it = registry.assets.find(path);
    // GetGenerated casts the result without a check of its own, so an asset stored under another
    // type has to come back as null here.
    if (it == registry.assets.end() || it->second.type != type) return nullptr;
    return it->second.asset;
}

void Resources::ClearGenerated() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.assets.clear();
}

}  // namespace engine
