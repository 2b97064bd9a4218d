/*
 * Places a mesh's box in the world and picks the detail level by the camera's distance to that
 * box's centre.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/object/Transform.h"

namespace engine {

MeshRenderer::MeshRenderer(MeshPtr m, MaterialPtr material) : mesh(std::move(m)) {
    if (material) SetSharedMaterial(std::move(material));
}

Aabb MeshRenderer::worldBounds() const {
    const Mesh* m = mesh ? mesh.get() : (!lods.empty() ? lods[0].mesh.get() : nullptr);
    if (!m) return {};
    return m->bounds().Transformed(transform()->localToWorldMatrix());
}

const MeshPtr& MeshRenderer::MeshFor(Vec3 cameraPos, float lodBias) const {
    static const MeshPtr none;
    if (lods.empty()) return mesh;
    const Aabb b = worldBounds();
    const float d = glm::length(b.center() - cameraPos);
    // The first match wins, so limits must ascend: with limits 20 and 60 and bias 0.5, distance 15
    // fails 10 and takes the second level.
    for (const MeshLod& l : lods)
        if (d < l.maxDistance * lodBias) return l.mesh;
    return none;
}

}  // namespace engine
