/*
 * Keeps the instance list of one mesh and answers what a camera asks of it: how many instances to
 * draw, which mesh for the distance, and which boxes to cull by. SetInstances stores the list and
 * works out the boxes. If the mesh was still null then, the two bounds getters work them out on
 * first use.
 */
#include "platform/render/InstancedMeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/object/Transform.h"
#include "platform/render/QualitySettings.h"

namespace engine {

void InstancedMeshRenderer::SetInstances(std::vector<Mat4> matrices, std::vector<Color32> tints) {
    instances_ = std::move(matrices);
    // A tint list of any other length is dropped whole, so a non-empty tints() can be indexed by
    // instance.
    tints_ = tints.size() == instances_.size() ? std::move(tints) : std::vector<Color32>{};
    UpdateBounds();
    ++revision_;
}

void InstancedMeshRenderer::UpdateBounds() {
    localBounds_ = Aabb{};
    instanceBounds_.clear();
    if (!mesh) return;
    instanceBounds_.reserve(instances_.size());
    for (const Mat4& m : instances_) {
        instanceBounds_.push_back(mesh->bounds().Transformed(m));
        localBounds_.Encapsulate(instanceBounds_.back());
    }
}

const std::vector<Aabb>& InstancedMeshRenderer::instanceBounds() const {
    if (instanceBounds_.size() != instances_.size()) const_cast<InstancedMeshRenderer*>(this)->UpdateBounds();
    return instanceBounds_;
}

int InstancedMeshRenderer::DrawnInstanceCount() const {
    float share = std::clamp(density, 0.0f, 1.0f);
    if (thinnedByQuality) share *= QualitySettings::Current().vegetationDensity;
    // Rounds up, so 2.5 draws 3; the small subtraction absorbs float error, so 3.00001 draws 3 and
    // not 4.
    return static_cast<int>(std::ceil(share * static_cast<float>(instances_.size()) - 1e-4f));
}

Aabb InstancedMeshRenderer::worldBounds() const {
    if (!localBounds_.valid && mesh && !instances_.empty()) {
        // The mesh was set after the instances.
        const_cast<InstancedMeshRenderer*>(this)->UpdateBounds();
    }
    return localBounds_.Transformed(transform()->localToWorldMatrix());
}

const MeshPtr& InstancedMeshRenderer::MeshFor(Vec3 cameraPos, float lodBias) const {
    static const MeshPtr none;
    if (lods.empty()) return mesh;
    const float d = glm::length(worldBounds().center() - cameraPos);
    // The first match wins, so `lods` must run from near to far. With a bias of 2, a level with
    // maxDistance 50 serves up to 100.
    for (const MeshLod& l : lods)
        if (d < l.maxDistance * lodBias) return l.mesh;
    return none;
}

}  // namespace engine
