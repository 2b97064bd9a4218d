// --viewer MAP: one animal of every kind walking on a map, for looking at them.
// --viewer rifle:ID: that rifle in the shop's showcase at rest on a plain background.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "Runners.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "scenes/maps/MapData.h"
#include "scenes/models/AnimalParade.h"
#include "scenes/models/RifleModels.h"
#include "scenes/prefabs/WeaponShowcase.h"
#include "shop/InventoryModel.h"

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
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
            // A map that cannot be had matters only if it is the one asked for; then its own
            // problem is the answer. Otherwise the search goes on. Without map data only the scene
            // name and the number can be compared.
            if (Lower(scene) == want || want == std::to_string(env)) {
                error = problem;
                return nullptr;
            }
            continue;
        }
        // Cuts the folder and everything from the first dot: "a/forest.x.y" becomes "forest".
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
        // kept.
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

constexpr const char* kRiflePrefix = "rifle:";

std::string RifleIds() {
    std::string ids;
    for (HX::WeaponType t : scenes::models::RifleTypes())
        ids += (ids.empty() ? "" : ", ") + std::to_string(static_cast<int>(t));
    return ids;
}

int RunRifleViewer(const Options& options) {
    const std::string id = options.viewer.substr(std::string(kRiflePrefix).size());
    int type = -1;
    // At most three digits reach std::stoi, so it can neither throw nor overflow. With anything
    // else, such as "-1", "1a" or an empty ID, type stays -1 and the error below is printed.
    if (!id.empty() && id.size() < 4 &&
        std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); }))
        type = std::stoi(id);
    if (type < 0 || !scenes::models::HasRifleModel(static_cast<HX::WeaponType>(type))) {
        std::fprintf(stderr, "stagmire: --viewer %s: no rifle '%s' (rifles: %s)\n", options.viewer.c_str(),
                     id.c_str(), RifleIds().c_str());
        return 2;
    }
    // RunWindowed calls this once the window and renderer are up. The scene has to be registered
    // under its name before LoadSceneNow can ask for it.
    return RunWindowed(options, [type] {
        engine::SceneManager::Register("Viewer", [type](engine::SceneBuild&) {
            engine::RenderSettings::fog = false;
            scenes::WeaponShowcase rig = scenes::MakeWeaponShowcase();
            rig.camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
            rig.camera->backgroundColor = {0.78f, 0.8f, 0.82f, 1.0f};
            // The second argument is the rifle's distance from Sniper_1, so Sniper_1 itself gives
            // 0 and the next enum value gives 1.
            rig.showcase->ShowWeapon(static_cast<HX::WeaponType>(type),
                                     type - static_cast<int>(HX::WeaponType::Sniper_1));
        });
        engine::SceneManager::LoadSceneNow("Viewer");
    });
}

}  // namespace

int RunViewer(const Options& options) {
    // The prefix is matched exactly, in small letters; any other text is taken as a map name, for
    // which case does not matter.
    if (options.viewer.rfind(kRiflePrefix, 0) == 0) return RunRifleViewer(options);
    std::string error;
    const scenes::MapData* map = ResolveMap(options.viewer, error);
    if (!map) {
        std::fprintf(stderr, "stagmire: --viewer %s: %s\n", options.viewer.c_str(), error.c_str());
        return 2;
    }
    // The parade is told to orbit only when no screenshot is asked for.
    const bool orbit = options.screenshot.empty();
    return RunWindowed(options, [map, orbit] {
        engine::SceneManager::Register(
            "Viewer", [map, orbit](engine::SceneBuild&) { scenes::models::BuildParade(*map, orbit); });
        engine::SceneManager::LoadSceneNow("Viewer");
    });
}
