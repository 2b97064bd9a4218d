#pragma once
// A mesh drawn at its object's transform, optionally with levels of detail: with `lods` set, the
// first level whose distance limit (scaled by the quality's LOD bias) exceeds the camera distance
// is drawn, and nothing beyond the last level.

#include <vector>

#include "platform/render/RenderComponent.h"

namespace engine {

class MeshRenderer : public RenderComponent {
  public:
    MeshPtr mesh;
    std::vector<MeshLod> lods;  // empty: always `mesh`

    MeshRenderer() = default;
    explicit MeshRenderer(MeshPtr m, MaterialPtr material = nullptr);

    Aabb worldBounds() const override;
    // The mesh to draw from `cameraPos` with the given LOD bias; null: nothing.
    const MeshPtr& MeshFor(Vec3 cameraPos, float lodBias) const;
};

}  // namespace engine
