#pragma once
// Procedural scenery: the meshes of the map's scattered kinds ("pine", "broadleaf", "deadtree",
// "bush", "rock", "reed", "acacia", "grass"), each with a near and a far level of detail, and the
// distances they are drawn to. Sizes are nominal (scale 1); instances scale them.

#include <string>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace scenes::models {

struct SceneryModel {
    engine::MeshPtr nearMesh;
    engine::MeshPtr farMesh;     // null: nothing beyond nearDistance
    float nearDistance = 80.0f;  // metres: the near mesh is drawn closer than this
    float maxDistance = 0.0f;    // metres: nothing farther (0: the camera's far plane)
    bool foliage = false;        // sways in the wind; thinned by the quality level
    float height = 1.0f;         // metres at scale 1 (for tests and placement)
};

// Null meshes for an unknown kind.
const SceneryModel& SceneryFor(const std::string& kind);
// Vertex-coloured lit materials, one swaying (foliage) and one still.
engine::MaterialPtr SceneryMaterial(bool foliage);

}  // namespace scenes::models
