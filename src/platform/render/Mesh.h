#pragma once
// Triangle meshes in memory. Procedural builders fill them; the GL backend uploads a mesh on first
// use and again whenever `revision` has moved on (the setters below bump it).
//
// Channels: positions, normals, vertex colours (procedural art colours by vertex), texture
// coordinates 0 and 3 (channel 3 is the extra per-vertex channel the outline shader reads), and
// for skinned meshes up to four bone indices and weights per vertex.

#include <array>
#include <cstdint>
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

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Triangles of all sub-meshes.
    int triangleCount() const;

    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Color32>& colors() const { return colors_; }
    const std::vector<Vec2>& uv(int channel) const;
    const std::vector<BoneWeights>& boneWeights() const { return bones_; }
    const std::vector<uint32_t>& indices(int subMesh) const;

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

  private:
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Color32> colors_;
    std::array<std::vector<Vec2>, kUvChannels> uvs_;
    std::vector<BoneWeights> bones_;
    std::vector<std::vector<uint32_t>> subMeshes_{1};
    Aabb bounds_;
    uint64_t revision_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
