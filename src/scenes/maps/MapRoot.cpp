/*
 * Publishes the enabled map root and its navigation mesh globally; disabling withdraws each only
 * if it is still current.
 */
#include "scenes/maps/MapRoot.h"

namespace scenes {

MapRoot* MapRoot::Instance = nullptr;

void MapRoot::OnEnable() {
    Instance = this;
    if (navMesh) engine::NavMesh::SetCurrent(navMesh);
}

void MapRoot::OnDisable() {
    if (Instance == this) Instance = nullptr;
    if (navMesh && engine::NavMesh::Current() == navMesh.get()) engine::NavMesh::SetCurrent(nullptr);
}

}  // namespace scenes
