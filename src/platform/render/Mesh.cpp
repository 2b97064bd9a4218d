#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Aabb::Encapsulate(Vec3 p) {
    if (!valid) {
        min = max = p;
        valid = true;
        return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Aabb::Encapsulate(const Aabb& b) {
    if (!b.valid) return;
    Encapsulate(b.min);
    Encapsulate(b.max);
}

Aabb Aabb::Transformed(const Mat4& m) const {
    if (!valid) return *this;
    // Arvo's method: the new extents are the absolute matrix times the old extents.
    const Vec3 c = Vec3(m * Vec4(center(), 1.0f));
    const Vec3 e = extents();
    Vec3 ne(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ne[i] += std::fabs(m[j][i]) * e[j];
    Aabb out;
    out.min = c - ne;
    out.max = c + ne;
    out.valid = true;
    return out;
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

const std::vector<Vec2>& Mesh::uv(int channel) const {
    static const std::vector<Vec2> empty;
    if (channel < 0 || channel >= kUvChannels) return empty;
    return uvs_[static_cast<size_t>(channel)];
}

const std::vector<uint32_t>& Mesh::indices(int subMesh) const {
    static const std::vector<uint32_t> empty;
    if (subMesh < 0 || subMesh >= subMeshCount()) return empty;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

void Mesh::SetPositions(std::vector<Vec3> positions) {
    positions_ = std::move(positions);
    const size_t n = positions_.size();
    if (normals_.size() != n) normals_.clear();
    if (colors_.size() != n) colors_.clear();
    for (auto& u : uvs_)
        if (u.size() != n) u.clear();
    if (bones_.size() != n) bones_.clear();
    RecalculateBounds();
    ++revision_;
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
    normals_ = std::move(normals);
    ++revision_;
}

void Mesh::SetColors(std::vector<Color32> colors) {
    colors_ = std::move(colors);
    ++revision_;
}

bool Mesh::SetUVs(int channel, std::vector<Vec2> uvs) {
    if (channel < 0 || channel >= kUvChannels) return false;
    if (!uvs.empty() && uvs.size() != positions_.size()) return false;
    uvs_[static_cast<size_t>(channel)] = std::move(uvs);
    ++revision_;
    return true;
}

void Mesh::SetBoneWeights(std::vector<BoneWeights> weights) {
    bones_ = std::move(weights);
    ++revision_;
}

void Mesh::SetIndices(std::vector<uint32_t> indices, int subMesh) {
    if (subMesh < 0) return;
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    // Indices past the vertex array would make the GPU read garbage: drop those triangles.
    const uint32_t n = static_cast<uint32_t>(positions_.size());
    std::vector<uint32_t> clean;
    clean.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < n && indices[i + 1] < n && indices[i + 2] < n) {
            clean.push_back(indices[i]);
            clean.push_back(indices[i + 1]);
            clean.push_back(indices[i + 2]);
        }
    }
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(clean);
    ++revision_;
}

void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
    ++revision_;
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> n(positions_.size(), Vec3(0.0f));
    for (const auto& s : subMeshes_) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vec3& a = positions_[s[i]];
            const Vec3& b = positions_[s[i + 1]];
            const Vec3& c = positions_[s[i + 2]];
            const Vec3 f = glm::cross(b - a, c - a);  // length = twice the area
            n[s[i]] += f;
            n[s[i + 1]] += f;
            n[s[i + 2]] += f;
        }
    }
    for (auto& v : n) {
        const float l = glm::length(v);
        v = l > 1e-12f ? v / l : Vec3(0, 1, 0);
    }
    normals_ = std::move(n);
    ++revision_;
}

void Mesh::RecalculateBounds() {
    bounds_ = Aabb{};
    for (const Vec3& p : positions_) bounds_.Encapsulate(p);
}

}  // namespace engine
