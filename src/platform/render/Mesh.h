#pragma once
// Triangle meshes in memory. Procedural builders fill them; the GL backend uploads a mesh on first
// use and again whenever `revision` has moved on (the setters below bump it).
//
// A mesh made in code can keep how it is made (`remake`). Its vertex data may then be let go
// (the GL backend does so once the GPU has a copy) and is made again when something needs it:
// a new renderer, or a setter. Counts, sub-mesh sizes and bounds stay readable meanwhile.
//
// Channels: positions, normals, vertex colours (procedural art colours by vertex), texture
// coordinates 0 and 3 (channel 3 is the extra per-vertex channel the outline shader reads), and
// for skinned meshes up to four bone indices and weights per vertex.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/Image.h"

namespace engine {

struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    bool valid = false;  // false: empty

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    void Encapsulate(Vec3 p);
    void Encapsulate(const Aabb& b);
    // The axis-aligned box around this box transformed by `m`.
    Aabb Transformed(const Mat4& m) const;
};

struct BoneWeights {
    std::array<uint8_t, 4> index{0, 0, 0, 0};
    std::array<float, 4> weight{1.0f, 0.0f, 0.0f, 0.0f};
};

class Mesh {
  public:
    static constexpr int kUvChannels = 4;

    std::string name;

    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
    // A copy is a separate mesh with its own GPU copy.
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;

    int vertexCount() const;
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Indices of one sub-mesh (0 for one that does not exist).
    int indexCount(int subMesh) const;
    // Triangles of all sub-meshes.
    int triangleCount() const;
    // Whether texture channel 0 .. 3 has a coordinate for every vertex.
    bool HasUVs(int channel) const;

    // The channels; empty while the data is let go (see resident()).
    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Color32>& colors() const { return colors_; }
    const std::vector<Vec2>& uv(int channel) const;
    const std::vector<BoneWeights>& boneWeights() const { return bones_; }
    const std::vector<uint32_t>& indices(int subMesh) const;

    // A setter on a mesh whose data was let go makes it again first, and the mesh then keeps
    // its data (it no longer matches `remake`).
    // Replacing positions keeps the other channels only when their size still matches.
    void SetPositions(std::vector<Vec3> positions);
    void SetNormals(std::vector<Vec3> normals);
    void SetColors(std::vector<Color32> colors);
    // Channel 0 .. 3. An array whose size differs from the vertex count is refused (false).
    bool SetUVs(int channel, std::vector<Vec2> uvs);
    void SetBoneWeights(std::vector<BoneWeights> weights);
    void SetIndices(std::vector<uint32_t> indices, int subMesh = 0);
    void SetSubMeshCount(int count);

    // Normals from the triangles (area weighted, shared vertices smooth).
    void RecalculateNormals();
    void RecalculateBounds();
    const Aabb& bounds() const { return bounds_; }

    uint64_t revision() const { return revision_; }
    void MarkChanged() { ++revision_; }

    // Fills an empty mesh through the setters with exactly what this mesh holds. Set it once the
    // data is in: any setter drops it.
    std::function<void(Mesh&)> remake;
    // False while the vertex data is let go.
    bool resident() const { return !released_; }
    // Lets the vertex data go, keeping counts and bounds; only a mesh with `remake` does.
    void ReleaseData();
    // Makes the data again after ReleaseData. False when `remake` made a mesh of other counts:
    // the mesh is then left empty (and is not drawn), and the fault is logged once.
    bool Restore();

  private:
    // What a let-go mesh still tells: its vertex count and the index count of each sub-mesh.
    struct Kept {
        int vertices = 0;
        std::vector<int> indices;
        std::array<bool, kUvChannels> uvs{};
    };
    void Unrelease();
    Kept Counts() const;

    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Color32> colors_;
    std::array<std::vector<Vec2>, kUvChannels> uvs_;
    std::vector<BoneWeights> bones_;
    std::vector<std::vector<uint32_t>> subMeshes_{1};
    Aabb bounds_;
    uint64_t revision_ = 1;
    bool released_ = false;
    Kept kept_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
