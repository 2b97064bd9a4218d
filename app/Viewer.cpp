// --viewer MAP: one animal of every kind walking on a map, for looking at them.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "Runners.h"
#include "platform/object/Scene.h"
#include "scenes/maps/MapData.h"
#include "scenes/models/AnimalParade.h"

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The map a viewer name stands for, or null with `error` listing what there is.
const scenes::MapData* ResolveMap(const std::string& name, std::string& error) {
    const std::string want = Lower(name);
    std::string known;
    for (int env = 0; env < 4; ++env) {
        std::string problem;
        const scenes::MapData* m = scenes::FindMap(env, problem);
        const std::string scene = scenes::MapSceneName(env);
        known += (known.empty() ? "" : ", ") + scene;
        if (!m) {
            if (Lower(scene) == want || want == std::to_string(env)) {
                error = problem;
                return nullptr;
            }
            continue;
        }
        std::string stem = m->file.substr(m->file.find_last_of('/') + 1);
        stem = stem.substr(0, stem.find('.'));
        std::string compact = Lower(m->name);
        compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
        if (want == Lower(scene) || want == Lower(m->name) || want == compact || want == Lower(stem) ||
            want == std::to_string(env))
            return m;
    }
    error = "no map '" + name + "' (maps: " + known + ")";
    return nullptr;
}

}  // namespace

int RunViewer(const Options& options) {
    std::string error;
    const scenes::MapData* map = ResolveMap(options.viewer, error);
    if (!map) {
        std::fprintf(stderr, "stagmire: --viewer %s: %s\n", options.viewer.c_str(), error.c_str());
        return 2;
    }
    const bool orbit = options.screenshot.empty();
    return RunWindowed(options, [map, orbit] {
        engine::SceneManager::Register(
            "Viewer", [map, orbit](engine::SceneBuild&) { scenes::models::BuildParade(*map, orbit); });
        engine::SceneManager::LoadSceneNow("Viewer");
    });
}
