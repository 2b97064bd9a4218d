/*
 * Appends simple shapes to parallel per-vertex arrays and per-sub-mesh index lists, then copies
 * them into a Mesh. The shapes go through AddVertex, which stamps the current colour and bone on
 * each vertex, and AddTriangle, which writes to the sub-mesh chosen last; set these before adding
 * a shape. Build leaves the builder as it was, so more can be added afterwards. Clear empties the
 * arrays but does not reset colour, bone, detail or xf.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// Any two unit vectors perpendicular to d and to each other.
void Basis(Vec3 d, Vec3& u, Vec3& v) {
    // The reference must not be nearly parallel to d, or the cross product shrinks towards zero.
    // For d = (0, 1, 0) it is the x axis, giving u = (0, 0, 1) and v = (1, 0, 0).
    const Vec3 ref = std::fabs(d.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    u = glm::normalize(glm::cross(ref, d));
    v = glm::cross(d, u);
}
}  // namespace

int MeshBuilder::triangleCount() const {
    size_t n = 0;
    for (const auto& s : indices_) n += s.size() / 3;
    return static_cast<int>(n);
}

Vec3 MeshBuilder::N(Vec3 n) const {
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // (1, 1, 0) towards (0.5, 1, 0), not (2, 1, 0). The matrix must be invertible, so no axis may
    // be scaled to 0.
    const Mat3 m = glm::transpose(glm::inverse(Mat3(xf)));
    const Vec3 r = m * n;
    const float l = glm::length(r);
    return l > 1e-12f ? r / l : Vec3(0, 1, 0);
}

uint32_t MeshBuilder::AddVertex(Vec3 position, Vec3 normal, Vec2 uv) {
    positions_.push_back(P(position));
    normals_.push_back(N(normal));
    uvs_.push_back(uv);
    colors_.push_back(color);
    bones_.push_back(bone);
    // The index counts from the builder's first vertex, not from the start of the current shape.
    return static_cast<uint32_t>(positions_.size() - 1);
}

// Indices are not checked here; Mesh::SetIndices drops a triangle with one out of range during
// Build.
void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    auto& s = indices_[static_cast<size_t>(subMesh_)];
    s.push_back(a);
    s.push_back(b);
    s.push_back(c);
}

void MeshBuilder::SetSubMesh(int index) {
    subMesh_ = std::max(0, index);
    // Only grows. Jumping from 0 to 3 leaves 1 and 2 as empty sub-meshes.
    if (static_cast<int>(indices_.size()) <= subMesh_) indices_.resize(static_cast<size_t>(subMesh_) + 1);
}

void MeshBuilder::Box(Vec3 c, Vec3 size) {
    const Vec3 h = size * 0.5f;
    // Faces: normal, and the two in-face axes (chosen so the winding is counter-clockwise).
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    // Faces share no vertices, so each corner keeps its face's own normal and the edges stay hard:
    // 24 vertices, 12 triangles.
    for (const auto& f : faces) {
        const Vec3 n = f[0], u = f[1], v = f[2];
        const Vec3 center = c + n * h;
        const Vec3 du = u * h, dv = v * h;
        const uint32_t a = AddVertex(center - du - dv, n, {0, 1});
        const uint32_t b = AddVertex(center + du - dv, n, {1, 1});
        const uint32_t d = AddVertex(center + du + dv, n, {1, 0});
        const uint32_t e = AddVertex(center - du + dv, n, {0, 0});
        AddTriangle(a, b, d);
        AddTriangle(a, d, e);
    }
}

void MeshBuilder::Ellipsoid(Vec3 c, Vec3 r, int segments, int rings) {
    // With 12 segments, a detail of 0.5 gives 6, and 0.1 gives 1, raised to 3, the fewest that
    // enclose a volume.
    segments = std::max(3, static_cast<int>(std::lround(segments * detail)));
    rings = std::max(2, static_cast<int>(std::lround(rings * detail)));
    const uint32_t base = static_cast<uint32_t>(positions_.size());
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / rings;
        const float phi = t * kPi;
        // The last column repeats the position of the first with s = 1, so the texture does not
        // run backwards across the seam.
        for (int j = 0; j <= segments; ++j) {
            const float s = static_cast<float>(j) / segments;
            const float th = s * 2.0f * kPi;
            const Vec3 unit(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            // Dividing by the radii gives the true surface normal: with radii (2, 1, 1), the unit
            // point (0.7, 0.7, 0) leans towards (0.35, 0.7, 0). No radius may be 0.
            const Vec3 n = glm::normalize(unit / r);
            AddVertex(c + unit * r, n, {s, t});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const uint32_t a = base + i * row + j, b = a + 1, d = a + row, e = d + 1;
            // At each pole a whole row falls on one point, so one triangle of each pair has no
            // area and is left out. 8 segments and 4 rings give 48 triangles.
            if (i != 0) AddTriangle(a, b, d);
            if (i != rings - 1) AddTriangle(b, e, d);
        }
}

void MeshBuilder::Cylinder(Vec3 a, Vec3 b, float ra, float rb, int segments, bool caps) {
    segments = std::max(3, static_cast<int>(std::lround(segments * detail)));
    const Vec3 axis = b - a;
    const float len = glm::length(axis);
    // Without a length there is no axis. Capsule still adds its two balls in that case, so it
    // becomes a sphere.
    if (len < 1e-6f) return;
    const Vec3 d = axis / len;
    Vec3 u, v;
    Basis(d, u, v);
    // The side's normal leans with the taper.
    const float slope = (ra - rb) / len;
    const uint32_t base = static_cast<uint32_t>(positions_.size());
    for (int j = 0; j <= segments; ++j) {
        const float s = static_cast<float>(j) / segments;
        const float th = s * 2.0f * kPi;
        const Vec3 radial = u * std::cos(th) + v * std::sin(th);
        // For ra = 1, rb = 0 and length 1, slope is 1 and the normal tilts 45 degrees towards b.
        const Vec3 n = glm::normalize(radial + d * slope);
        AddVertex(a + radial * ra, n, {s, 1});
        AddVertex(b + radial * rb, n, {s, 0});
    }
    for (int j = 0; j < segments; ++j) {
        // Vertices were added in pairs, so i0 and i2 lie on the ring at a, and i1 and i3 on the
        // ring at b.
        const uint32_t i0 = base + j * 2, i1 = i0 + 1, i2 = i0 + 2, i3 = i0 + 3;
        AddTriangle(i0, i2, i1);
        AddTriangle(i1, i2, i3);
    }
    if (!caps) return;
    // Caps need vertices of their own, because their normals run along the axis and not outwards.
    auto cap = [&](Vec3 centre, float radius, Vec3 n, bool flip) {
        // A radius of 0 is the tip of a cone and needs no cap.
        if (radius <= 1e-6f) return;
        const uint32_t mid = AddVertex(centre, n, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(positions_.size());
        for (int j = 0; j <= segments; ++j) {
            const float th = static_cast<float>(j) / segments * 2.0f * kPi;
            AddVertex(centre + (u * std::cos(th) + v * std::sin(th)) * radius, n,
                      {0.5f + 0.5f * std::cos(th), 0.5f + 0.5f * std::sin(th)});
        }
        for (int j = 0; j < segments; ++j) {
            // Both rings turn the same way round d, which looks reversed from outside the a end,
            // so that cap swaps its winding.
            if (flip)
                AddTriangle(mid, first + j + 1, first + j);
            else
                AddTriangle(mid, first + j, first + j + 1);
        }
    };
    cap(a, ra, -d, true);
    cap(b, rb, d, false);
}

void MeshBuilder::Capsule(Vec3 a, Vec3 b, float radius, int segments) {
    // Segments are passed on unscaled because both shapes apply `detail` themselves; scaling here
    // too would apply it twice. The tube needs no caps, as its ends lie inside the balls.
    Cylinder(a, b, radius, radius, segments, false);
    const int rings = std::max(4, segments / 2 + 1);
    Ellipsoid(a, Vec3(radius), segments, rings);
    Ellipsoid(b, Vec3(radius), segments, rings);
}

void MeshBuilder::Quad(Vec3 corner, Vec3 eu, Vec3 ev, bool doubleSided) {
    // The front is the side from which eu turns counter-clockwise to ev. The edges must not be
    // zero or parallel, or there is no normal to normalize.
    const Vec3 n = glm::normalize(glm::cross(eu, ev));
    const uint32_t a = AddVertex(corner, n, {0, 1});
    const uint32_t b = AddVertex(corner + eu, n, {1, 1});
    const uint32_t c = AddVertex(corner + eu + ev, n, {1, 0});
    const uint32_t d = AddVertex(corner + ev, n, {0, 0});
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
    // The back gets its own four vertices for the opposite normal, and its triangles are wound the
    // other way.
    if (doubleSided) {
        const uint32_t a2 = AddVertex(corner, -n, {0, 1});
        const uint32_t b2 = AddVertex(corner + eu, -n, {1, 1});
        const uint32_t c2 = AddVertex(corner + eu + ev, -n, {1, 0});
        const uint32_t d2 = AddVertex(corner + ev, -n, {0, 0});
        AddTriangle(a2, c2, b2);
        AddTriangle(a2, d2, c2);
    }
}

// Works on the positions as stored by AddVertex. The length of an axis sets the texture scale:
// uAxis (0.5, 0, 0) maps x = 4 to u = 2.
void MeshBuilder::ProjectUVs(int fromVertex, Vec3 uAxis, Vec3 vAxis) {
    for (size_t i = static_cast<size_t>(std::max(0, fromVertex)); i < positions_.size(); ++i)
        uvs_[i] = Vec2(glm::dot(positions_[i], uAxis), glm::dot(positions_[i], vAxis));
}

void MeshBuilder::JitterColors(float amount, uint32_t seed, int fromVertex) {
    // Unsigned arithmetic wraps by definition, so the same seed gives the same sequence on every
    // platform.
    uint32_t s = seed * 747796405u + 2891336453u;
    for (size_t i = static_cast<size_t>(std::max(0, fromVertex)); i < colors_.size(); ++i) {
        s = s * 747796405u + 2891336453u;
        // Takes 16 bits above the lowest nine, since the low bits of such a generator repeat
        // soonest, and maps them to -1 .. 1.
        const float r = ((s >> 9) & 0xFFFF) / 65535.0f * 2.0f - 1.0f;
        // One factor serves all three channels, so brightness varies rather than hue. With amount
        // 0.5 and r = -0.5, k is 0.75 and 200 becomes 150.
        const float k = 1.0f + r * amount;
        Color32& c = colors_[i];
        c.r = static_cast<uint8_t>(std::clamp(c.r * k, 0.0f, 255.0f));
        c.g = static_cast<uint8_t>(std::clamp(c.g * k, 0.0f, 255.0f));
        c.b = static_cast<uint8_t>(std::clamp(c.b * k, 0.0f, 255.0f));
    }
}

MeshPtr MeshBuilder::Build(std::string name) const {
    auto m = std::make_shared<Mesh>(std::move(name));
    // Must come first: SetUVs refuses an array that does not match the vertex count, and
    // SetIndices drops triangles beyond it.
    m->SetPositions(positions_);
    m->SetNormals(normals_);
    m->SetColors(colors_);
    m->SetUVs(0, uvs_);
    bool skinned = false;
    // A negative bone means none. One vertex with a bone makes the whole mesh skinned, and
    // vertices without one then follow bone 0 at full weight.
    for (int b : bones_) skinned |= b >= 0;
    if (skinned) {
        std::vector<BoneWeights> w(bones_.size());
        for (size_t i = 0; i < bones_.size(); ++i) {
            // Stored in 8 bits, so bone numbers must stay below 256.
            w[i].index[0] = static_cast<uint8_t>(std::max(0, bones_[i]));
            w[i].weight = {1.0f, 0.0f, 0.0f, 0.0f};
        }
        m->SetBoneWeights(std::move(w));
    }
    m->SetSubMeshCount(static_cast<int>(indices_.size()));
    for (size_t s = 0; s < indices_.size(); ++s) m->SetIndices(indices_[s], static_cast<int>(s));
    return m;
}

void MeshBuilder::Clear() {
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    bones_.clear();
    // Leaves one empty list, because AddTriangle indexes it without a check. subMesh_ has to
    // return to 0 with it, or it would point past the end.
    indices_.assign(1, {});
    subMesh_ = 0;
}

}  // namespace engine
