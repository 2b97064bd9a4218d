#pragma once
// The navigation mesh of a map. Baking takes a good part of a second, so each map's mesh is baked
// once and kept in <user data>/navcache/, under a name keyed by the map file's content and the
// generator version: an edited map (or a new generator) bakes again, a damaged cache file is
// baked again and replaced, never trusted.

#include <memory>
#include <string>

#include "platform/nav/NavMesh.h"
#include "scenes/maps/MapData.h"

namespace scenes {

struct NavBakeReport {
    bool fromCache = false;  // read from the cache, no baking
    bool rebuilt = false;    // a cache file existed but was damaged or unreadable
    std::string cacheFile;
};

// What the map's mesh is built from: its terrain, its solid scenery as obstacles, its water.
engine::NavMeshInput MapNavInput(const MapData& map);
// <user data>/navcache/<scene>-<key>.nav
std::string NavCacheFile(const MapData& map);
// From the cache, else baked and cached. Null with `error` when no mesh can be made; a cache that
// cannot be written is only logged.
std::shared_ptr<engine::NavMesh> LoadMapNavMesh(const MapData& map, std::string& error,
                                                NavBakeReport* report = nullptr);
// The same, shared per map content by whoever holds it (level checks and map scenes): it is let
// go when nobody does, and read from the cache again when asked for once more.
std::shared_ptr<engine::NavMesh> MapNavMesh(const MapData& map, std::string& error);
std::shared_ptr<engine::NavMesh> MapNavMesh(int environment, std::string& error);
void ClearMapNavMemo();

}  // namespace scenes
