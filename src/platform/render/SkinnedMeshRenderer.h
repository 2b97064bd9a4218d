#pragma once
// A mesh deformed by a skeleton of transforms (the animals): each vertex follows up to four bones.
// Bones are ordinary child objects, so transform clips animate them. Vertex i of sharedMesh is
// placed by sum_k weight_k * bones[index_k].localToWorld * bindposes[index_k].

#include <vector>

#include "platform/object/Object.h"
#include "platform/render/RenderComponent.h"

namespace engine {

class Transform;

class SkinnedMeshRenderer : public RenderComponent {
  public:
    static constexpr int kMaxBones = 32;

    MeshPtr sharedMesh;
    // Optional levels of detail on the same bones (chosen by the distance to the box centre);
    // empty: always sharedMesh.
    std::vector<MeshLod> lods;
    std::vector<Ref<Transform>> bones;
    std::vector<Mat4> bindposes;  // per bone: the mesh's space to the bone's space at bind time
    float boundsPadding = 0.6f;   // metres added around the bone positions for culling

    int vertexCount() const { return sharedMesh ? sharedMesh->vertexCount() : 0; }

    Aabb worldBounds() const override;
    const MeshPtr& MeshFor(Vec3 cameraPos, float lodBias) const;
    // World matrices of the bones times their bind poses (missing bones: identity).
    void BoneMatrices(std::vector<Mat4>& out) const;
};

}  // namespace engine
