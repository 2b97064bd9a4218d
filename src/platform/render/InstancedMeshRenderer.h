#pragma once
// One mesh drawn many times in one call (trees, bushes, rocks, grass): per-instance matrices
// relative to this object, with an optional tint. The quality's vegetation density thins the
// instances drawn (a prefix of the list is drawn, so builders shuffle their instances). Bounds
// come from `mesh` (set it to the largest level when using `lods`).

#include <vector>

#include "platform/render/RenderComponent.h"

namespace engine {

class InstancedMeshRenderer : public RenderComponent {
  public:
    MeshPtr mesh;
    std::vector<MeshLod> lods;     // empty: always `mesh`; else chosen by the distance to the box centre
    bool thinnedByQuality = true;  // false: always all instances (rocks that hide animals)
    float density = 1.0f;          // fraction of instances drawn before the quality factor [0 .. 1]

    const std::vector<Mat4>& instances() const { return instances_; }
    const std::vector<Color32>& tints() const { return tints_; }
    // Tints may be empty (white) or one per instance.
    void SetInstances(std::vector<Mat4> matrices, std::vector<Color32> tints = {});
    uint64_t instanceRevision() const { return revision_; }

    // How many instances a camera draws with the current quality.
    int DrawnInstanceCount() const;

    Aabb worldBounds() const override;
    // One box per instance round `mesh`, relative to this object (cameras cull instance by instance).
    const std::vector<Aabb>& instanceBounds() const;
    // The mesh to draw from `cameraPos`; null: nothing.
    const MeshPtr& MeshFor(Vec3 cameraPos, float lodBias) const;

  private:
    std::vector<Mat4> instances_;
    std::vector<Color32> tints_;
    void UpdateBounds();

    Aabb localBounds_;
    std::vector<Aabb> instanceBounds_;
    uint64_t revision_ = 1;
};

}  // namespace engine
