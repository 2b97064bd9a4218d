#include "scenes/maps/MapNavigation.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/app/Paths.h"
#include "platform/res/FileRead.h"
#include "platform/text/Log.h"

namespace scenes {
namespace {

uint64_t Mix(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Written beside and renamed over, so a crash never leaves half a file under the real name.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

// Older bakes of the same map are of no further use.
void RemoveStale(const std::string& dir, const std::string& scene, const std::string& keep) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(scene + "-", 0) == 0 && entry.path().string() != keep)
            std::filesystem::remove(entry.path(), ec);
    }
}

// A map's mesh lives while a map scene or a level check holds it: the disk copy brings it back in
// a few milliseconds, and a hunt needs only its own map's. One without a disk copy (the cache could
// not be written) would have to be baked again, so that one stays.
struct Memo {
    using Key = std::pair<std::string, uint64_t>;
    std::mutex mutex;
    std::map<Key, std::weak_ptr<engine::NavMesh>> meshes;
    std::map<Key, std::shared_ptr<engine::NavMesh>> withoutDiskCopy;
};

Memo& M() {
    static Memo memo;
    return memo;
}

}  // namespace

engine::NavMeshInput MapNavInput(const MapData& map) {
    engine::NavMeshInput in;
    in.terrain = &map.terrain;
    in.hasWater = map.hasWater;
    in.waterLevel = map.waterLevel;
    for (const ScatterInstance& s : map.scenery) {
        if (s.rule < 0 || s.rule >= static_cast<int>(map.scatterRules.size())) continue;
        const ScatterRule& r = map.scatterRules[static_cast<size_t>(s.rule)];
        if (r.shape == SceneryShape::None) continue;
        engine::NavObstacle o;
        o.position = s.position;
        o.radius = r.radius * s.scale;
        o.height = r.height * s.scale;
        if (r.shape == SceneryShape::Box) {
            o.halfExtents = engine::Vec2(r.radius * s.scale);
            o.yaw = s.yaw;
        }
        in.obstacles.push_back(o);
    }
    return in;
}

std::string NavCacheFile(const MapData& map) {
    uint64_t key = 1469598103934665603ull;
    key = Mix(key, &map.contentHash, sizeof map.contentHash);
    key = Mix(key, kMapGeneratorVersion, std::char_traits<char>::length(kMapGeneratorVersion));
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    return engine::Paths::UserDataDir() + "/navcache/" + map.sceneName + "-" + hex + ".nav";
}

std::shared_ptr<engine::NavMesh> LoadMapNavMesh(const MapData& map, std::string& error,
                                                NavBakeReport* report) {
    NavBakeReport local;
    NavBakeReport& r = report ? *report : local;
    r = NavBakeReport{};
    r.cacheFile = NavCacheFile(map);
    auto mesh = std::make_shared<engine::NavMesh>();
    auto ground =
        std::shared_ptr<const engine::Heightfield>(std::make_shared<engine::Heightfield>(map.terrain));

    std::vector<uint8_t> blob;
    std::string why;
    std::error_code ec;
    if (std::filesystem::symlink_status(r.cacheFile, ec).type() != std::filesystem::file_type::not_found) {
        if (engine::ReadFileBytes(r.cacheFile, blob, &why) &&
            mesh->Deserialize(blob) == engine::NavStatus::Ok) {
            r.fromCache = true;
            mesh->SetGround(ground);
            return mesh;
        }
        engine::Log::Warning("navigation cache '" + r.cacheFile + "' " +
                             (why.empty() ? std::string("is damaged") : "cannot be used (" + why + ")") +
                             "; baking it again");
        r.rebuilt = true;
        // Whatever stands at the cache's name (a folder, a file that cannot be read) goes, so the
        // new bake can take its place.
        std::filesystem::remove_all(r.cacheFile, ec);
    }
    const engine::NavMeshInput input = MapNavInput(map);
    const engine::NavStatus status = mesh->Build(input);
    if (status != engine::NavStatus::Ok) {
        error = map.file + ": no navigation mesh could be built for this terrain";
        return nullptr;
    }
    mesh->SetGround(ground);
    const std::string dir = engine::Paths::UserDataDir() + "/navcache";
    if (!engine::Paths::MakeDirs(dir) || !WriteFile(r.cacheFile, mesh->Serialize()))
        engine::Log::Warning("navigation cache '" + r.cacheFile +
                             "' could not be written; the map bakes again next run");
    else
        RemoveStale(dir, map.sceneName, r.cacheFile);
    return mesh;
}

std::shared_ptr<engine::NavMesh> MapNavMesh(const MapData& map, std::string& error) {
    Memo& m = M();
    const auto key = std::make_pair(map.sceneName, map.contentHash);
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        if (auto it = m.meshes.find(key); it != m.meshes.end())
            if (auto kept = it->second.lock()) return kept;
    }
    NavBakeReport report;
    auto mesh = LoadMapNavMesh(map, error, &report);
    if (!mesh) return nullptr;
    std::error_code ec;
    const bool onDisk = std::filesystem::is_regular_file(report.cacheFile, ec);
    std::lock_guard<std::mutex> lock(m.mutex);
    // Another thread may have loaded it meanwhile: every caller shares one mesh.
    if (auto it = m.meshes.find(key); it != m.meshes.end())
        if (auto kept = it->second.lock()) return kept;
    m.meshes[key] = mesh;
    if (!onDisk) m.withoutDiskCopy[key] = mesh;
    return mesh;
}

std::shared_ptr<engine::NavMesh> MapNavMesh(int environment, std::string& error) {
    std::shared_ptr<const MapData> map = FindMapShared(environment, error);
    return map ? MapNavMesh(*map, error) : nullptr;
}

void ClearMapNavMemo() {
    Memo& m = M();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.meshes.clear();
    m.withoutDiskCopy.clear();
}

}  // namespace scenes
