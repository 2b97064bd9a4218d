#pragma once
// Resources by path: text files from the content folder, and a cache of assets that the game
// generates at load (procedural textures, sprites, meshes, sounds) kept under resource-like names.
//
// A resource path is relative to content/ and uses '/' (e.g. "GameFile" or "levels/wild"). Absolute
// paths and ".." components are refused, so a path can never reach outside content/. A path without
// an extension also finds the file with ".xml" or ".txt" appended (exact name first).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Resources {
  public:
    // Reads the whole file into out. On failure out is left alone, *error (if given) names the
    // path and the problem, and the result is false.
    static bool LoadText(std::string_view path, std::string& out, std::string* error = nullptr);
    static bool Exists(std::string_view path);
    // The file LoadText would read; empty when the path is refused or nothing is found.
    static std::string FullPath(std::string_view path);

    // Generated assets. Registering a path again replaces the earlier asset; a null asset removes
    // it. GetGenerated gives null when nothing is registered or it was registered as another type.
    template <typename T>
    static void RegisterGenerated(std::string path, std::shared_ptr<T> asset) {
        Store(std::move(path), std::static_pointer_cast<void>(std::move(asset)), typeid(T));
    }
    template <typename T>
    static std::shared_ptr<T> GetGenerated(std::string_view path) {
        return std::static_pointer_cast<T>(Fetch(path, typeid(T)));
    }
    // The cached asset, or make() run once and its result cached (not cached when it gives null).
    template <typename T>
    static std::shared_ptr<T> GetOrGenerate(std::string path,
                                            const std::function<std::shared_ptr<T>()>& make) {
        if (auto found = GetGenerated<T>(path)) return found;
        std::shared_ptr<T> made = make ? make() : nullptr;
        if (made) RegisterGenerated<T>(std::move(path), made);
        return made;
    }
    static void ClearGenerated();

  private:
    static void Store(std::string path, std::shared_ptr<void> asset, std::type_index type);
    static std::shared_ptr<void> Fetch(std::string_view path, std::type_index type);
};

}  // namespace engine
