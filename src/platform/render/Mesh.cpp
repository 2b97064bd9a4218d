/*
 * Stores a mesh's vertex channels, index lists and box, and moves it between two states: resident,
 * or released with only counts and box left. ReleaseData notes the counts in kept_ and frees the
 * arrays; Restore runs `remake` on a scratch mesh and takes its arrays if the counts agree. The
 * data setters go through Unrelease first, which also ends the tie to `remake`, and then raise the
 * revision. Positions come first when filling a mesh, because texture coordinates and indices are
 * checked against the vertex count.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Log.h"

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
    // An empty box has zero corners, which would wrongly pull the origin into this one.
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
    // glm stores columns first, so m[j][i] is row i, column j. A quarter turn about z takes
    // extents (1, 2, 3) to (2, 1, 3).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ne[i] += std::fabs(m[j][i]) * e[j];
    Aabb out;
    out.min = c - ne;
    out.max = c + ne;
    out.valid = true;
    return out;
}

int Mesh::vertexCount() const {
    return released_ ? kept_.vertices : static_cast<int>(positions_.size());
}

int Mesh::indexCount(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return 0;
    const size_t s = static_cast<size_t>(subMesh);
    return released_ ? kept_.indices[s] : static_cast<int>(subMeshes_[s].size());
}

int Mesh::triangleCount() const {
    int n = 0;
    for (int s = 0; s < subMeshCount(); ++s) n += indexCount(s) / 3;
    return n;
}

bool Mesh::HasUVs(int channel) const {
    if (channel < 0 || channel >= kUvChannels) return false;
    const size_t c = static_cast<size_t>(channel);
    // The first test makes a mesh without vertices report false, although both sizes would match
    // at 0.
    return released_ ? kept_.uvs[c] : !positions_.empty() && uvs_[c].size() == positions_.size();
}

// Built on the public getters, so it gives the same answer whether the data is resident or
// released.
Mesh::Kept Mesh::Counts() const {
    Kept k;
    k.vertices = vertexCount();
    for (int s = 0; s < subMeshCount(); ++s) k.indices.push_back(indexCount(s));
    for (int c = 0; c < kUvChannels; ++c) k.uvs[static_cast<size_t>(c)] = HasUVs(c);
    return k;
}

void Mesh::ReleaseData() {
    // Without `remake` the data could not come back.
    if (!remake || released_) return;
    kept_ = Counts();
    // Swapping with a temporary frees the memory; clear() would keep the capacity.
    std::vector<Vec3>().swap(positions_);
    std::vector<Vec3>().swap(normals_);
    std::vector<Color32>().swap(colors_);
    for (auto& u : uvs_) std::vector<Vec2>().swap(u);
    std::vector<BoneWeights>().swap(bones_);
    // Only the inner lists are emptied. The outer vector keeps its length, because subMeshCount()
    // reads it in both states.
    for (auto& s : subMeshes_) std::vector<uint32_t>().swap(s);
    released_ = true;
}

bool Mesh::Restore() {
    if (!released_) return true;
    // A separate mesh is filled because setters called on this one would enter Restore again and
    // drop `remake` while it runs.
    Mesh fresh(name);
    if (remake) remake(fresh);
    const Kept made = fresh.Counts();
    // Index counts are compared per sub-mesh: 36 kept in one list does not match 18 and 18 in two.
    if (!remake || fresh.released_ || made.vertices != kept_.vertices || made.indices != kept_.indices ||
        made.uvs != kept_.uvs) {
        Log::Error("mesh '" + name + "': " +
                   (remake ? "made again with other counts" : "cannot be made again") + "; it is left empty");
        // Becomes a resident mesh with no vertices, so later calls return early and do not log
        // again. The new revision tells the backend that its copy is out of date.
        released_ = false;
        kept_ = Kept{};
        remake = nullptr;
        ++revision_;
        return false;
    }
    positions_ = std::move(fresh.positions_);
    normals_ = std::move(fresh.normals_);
    colors_ = std::move(fresh.colors_);
    uvs_ = std::move(fresh.uvs_);
    bones_ = std::move(fresh.bones_);
    subMeshes_ = std::move(fresh.subMeshes_);
    // The revision stays as it was: the content is meant to equal what was released, so a GPU copy
    // is still current.
    released_ = false;
    kept_ = Kept{};
    return true;
}

// Before a change: the data comes back, and what `remake` makes is no longer this mesh.
void Mesh::Unrelease() {
    // Must come before `remake` is cleared, since Restore calls it. On a resident mesh it does
    // nothing.
    Restore();
    remake = nullptr;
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
    Unrelease();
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
    Unrelease();
    normals_ = std::move(normals);
    ++revision_;
}

void Mesh::SetColors(std::vector<Color32> colors) {
    Unrelease();
    colors_ = std::move(colors);
    ++revision_;
}

bool Mesh::SetUVs(int channel, std::vector<Vec2> uvs) {
    if (channel < 0 || channel >= kUvChannels) return false;
    Unrelease();
    // Checked only after Unrelease, because a released mesh has an empty positions_. An empty
    // array passes and clears the channel.
    if (!uvs.empty() && uvs.size() != positions_.size()) return false;
    uvs_[static_cast<size_t>(channel)] = std::move(uvs);
    ++revision_;
    return true;
}

void Mesh::SetBoneWeights(std::vector<BoneWeights> weights) {
    Unrelease();
    bones_ = std::move(weights);
    ++revision_;
}

// Set positions first: with no vertices, every triangle counts as out of range and is dropped.
void Mesh::SetIndices(std::vector<uint32_t> indices, int subMesh) {
    if (subMesh < 0) return;
    Unrelease();
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    // Indices past the vertex array would make the GPU read garbage: drop those triangles.
    const uint32_t n = static_cast<uint32_t>(positions_.size());
    std::vector<uint32_t> clean;
    clean.reserve(indices.size());
    // Written as i + 2 < size because size() - 2 would wrap round for short lists. One or two
    // leftover indices are ignored.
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
    Unrelease();
    // At least one sub-mesh remains; shrinking discards the index lists at the end.
    subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
    ++revision_;
}

void Mesh::RecalculateNormals() {
    Unrelease();
    std::vector<Vec3> n(positions_.size(), Vec3(0.0f));
    for (const auto& s : subMeshes_) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vec3& a = positions_[s[i]];
            const Vec3& b = positions_[s[i + 1]];
            const Vec3& c = positions_[s[i + 2]];
            const Vec3 f = glm::cross(b - a, c - a);  // length = twice the area
            // The cross product is added at full length, so larger triangles pull the shared
            // normal harder.
            n[s[i]] += f;
            n[s[i + 1]] += f;
            n[s[i + 2]] += f;
        }
    }
    for (auto& v : n) {
        const float l = glm::length(v);
        // Vertices without triangles, or whose sums cancel out, get an up vector instead of a
        // division by zero.
        v = l > 1e-12f ? v / l : Vec3(0, 1, 0);
    }
    normals_ = std::move(n);
    ++revision_;
}

void Mesh::RecalculateBounds() {
    Unrelease();
    // Reset first, because Encapsulate can only grow a box. A mesh without positions ends with an
    // invalid one.
    bounds_ = Aabb{};
    for (const Vec3& p : positions_) bounds_.Encapsulate(p);
}

}  // namespace engine
