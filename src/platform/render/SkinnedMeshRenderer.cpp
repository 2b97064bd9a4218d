/*
 * Bone positions give the culling box, whose centre picks the level of detail; bone matrices times
 * bind poses place the vertices.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/object/Transform.h"

namespace engine {

Aabb SkinnedMeshRenderer::worldBounds() const {
    Aabb b;
    for (const auto& bone : bones)
        if (const Transform* t = bone.get()) b.Encapsulate(t->position());
    // With no live bone, the mesh's own box serves, unpadded.
    if (!b.valid) {
        if (!sharedMesh) return {};
        return sharedMesh->bounds().Transformed(transform()->localToWorldMatrix());
    }
    b.min -= Vec3(boundsPadding);
    b.max += Vec3(boundsPadding);
    return b;
}

const MeshPtr& SkinnedMeshRenderer::MeshFor(Vec3 cameraPos, float lodBias) const {
    if (lods.empty()) return sharedMesh;
    const float d = glm::length(worldBounds().center() - cameraPos);
    // The first match wins, so levels must run near to far; a lodBias of 2 turns a 10 m limit into
    // 20 m.
    for (const MeshLod& l : lods)
        if (d < l.maxDistance * lodBias) return l.mesh;
    return lods.back().mesh;  // an animal never vanishes with distance: the coarsest level stays
}

void SkinnedMeshRenderer::BoneMatrices(std::vector<Mat4>& out) const {
    const size_t n = std::min(bones.size(), static_cast<size_t>(kMaxBones));
    out.assign(n, Mat4(1.0f));
    for (size_t i = 0; i < n; ++i) {
        const Transform* t = bones[i].get();
        const Mat4 bind = i < bindposes.size() ? bindposes[i] : Mat4(1.0f);
        // A missing bone takes the renderer's own matrix without the bind pose, so its vertices
        // follow the object rigidly.
        out[i] = t ? t->localToWorldMatrix() * bind : transform()->localToWorldMatrix();
    }
}

}  // namespace engine
