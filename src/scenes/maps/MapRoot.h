#pragma once
// The root object of a loaded map scene. While it is enabled its navigation mesh is the one agents
// walk on; the map's data stays reachable for the mission (ground heights, hunting grounds).

#include <memory>

#include "platform/nav/NavMesh.h"
#include "platform/object/Component.h"
#include "scenes/maps/MapData.h"

namespace scenes {

class MapRoot final : public engine::Component {
  public:
    static MapRoot* Instance;  // the loaded map; null when none is

    std::shared_ptr<const MapData> map;
    std::shared_ptr<engine::NavMesh> navMesh;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace scenes
