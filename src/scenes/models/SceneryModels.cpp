/*
 * Builds trees, bushes, rocks, reeds and grass from coloured primitives and hands each out by its
 * kind name. The first request for a name runs its recipe, and later ones get the same stored
 * model. A recipe sets the builder's colour before each primitive, builds a detailed near mesh
 * and, where the kind stays visible beyond its near distance, a coarser far one, then records
 * distances and height in metres-like scene units with the ground at y = 0. Colour comes from the
 * meshes, so two shared materials, swaying and still, serve all kinds.
 */
#include "scenes/models/SceneryModels.h"

#include <cmath>
#include <map>

#include "platform/render/MeshBuilder.h"

namespace scenes::models {

using engine::Color32;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::Vec3;

namespace {

// The parameters are not constants, so the braces need these casts; a channel above 255 would wrap
// (256 becomes 0). Alpha is fixed at opaque.
Color32 C(int r, int g, int b) {
    return Color32{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}

// Pushes vertices in or out along their normals by smooth pseudo-random amounts (lumpy rocks).
MeshPtr Lumpy(MeshPtr m, float amount, uint32_t seed) {
    // Works on a copy, then writes it back into the mesh passed in, which is also the one
    // returned. The normals stay the old ones throughout the loop, so every vertex moves along the
    // original surface.
    std::vector<Vec3> p = m->positions();
    const auto& n = m->normals();
    for (size_t i = 0; i < p.size(); ++i) {
        // Snaps to a grid of 0.05, so 0.52 becomes 10 and tiny differences in position do not
        // change the hash.
        const Vec3 q = glm::round(p[i] * 20.0f);  // coincident seam vertices move alike
        uint32_t h = seed ^ static_cast<uint32_t>(q.x * 73856093.0f) ^
                     static_cast<uint32_t>(q.y * 19349663.0f) ^ static_cast<uint32_t>(q.z * 83492791.0f);
        h = h * 2654435761u;
        // Takes bits 8 to 23 of the hash and maps 0..65535 to -1..1, so a vertex moves at most
        // `amount` either way along a unit normal.
        const float r = ((h >> 8) & 0xFFFF) / 65535.0f * 2.0f - 1.0f;
        p[i] += n[i] * (r * amount);
    }
    m->SetPositions(std::move(p));
    // The old normals describe the smooth shape and would light the lumps wrongly.
    m->RecalculateNormals();
    return m;
}

SceneryModel Pine() {
    SceneryModel s;
    MeshBuilder b;
    b.color = C(92, 64, 42);
    b.Cylinder({0, 0, 0}, {0, 1.6f, 0}, 0.18f, 0.12f, 6, false);
    const Color32 needles[3] = {C(38, 78, 44), C(44, 86, 48), C(50, 94, 52)};
    // The tiers overlap, spanning 1.1 to 3.7, 2.5 to 4.7 and 3.8 to 5.7, so no gap shows between
    // them. The last top is the model's height; keep them in step.
    const float base[3] = {1.1f, 2.5f, 3.8f}, radius[3] = {1.7f, 1.3f, 0.85f}, h[3] = {2.6f, 2.2f, 1.9f};
    for (int i = 0; i < 3; ++i) {
        b.color = needles[i];
        b.Cylinder({0, base[i], 0}, {0, base[i] + h[i], 0}, radius[i], 0.0f, 8, true);
    }
    b.JitterColors(0.08f, 11);
    s.nearMesh = b.Build("pine");
    MeshBuilder f;
    f.color = C(42, 82, 46);
    // One cone as wide as the lowest tier and with the same tip keeps the outline when the meshes
    // swap.
    f.Cylinder({0, 0.6f, 0}, {0, 5.7f, 0}, 1.7f, 0.0f, 6, false);
    s.farMesh = f.Build("pine-far");
    s.nearDistance = 55.0f;
    s.foliage = true;
    s.height = 5.7f;
    return s;
}

SceneryModel Broadleaf() {
    SceneryModel s;
    MeshBuilder b;
    b.color = C(88, 66, 46);
    b.Cylinder({0, 0, 0}, {0, 3.2f, 0}, 0.28f, 0.16f, 6, false);
    b.Cylinder({0, 2.4f, 0}, {0.9f, 3.6f, 0.2f}, 0.12f, 0.06f, 5, false);
    // The top blob reaches 4.6 + 2.0 * 0.8 = 6.2, as does the far crown (4.4 + 1.8).
    const Vec3 blobs[4] = {{0, 4.6f, 0}, {1.1f, 4.0f, 0.3f}, {-0.9f, 4.1f, -0.4f}, {0.2f, 4.2f, 1.0f}};
    const float radii[4] = {2.0f, 1.5f, 1.5f, 1.4f};
    for (int i = 0; i < 4; ++i) {
        b.color = i % 2 ? C(62, 104, 46) : C(70, 114, 52);
        b.Ellipsoid(blobs[i], Vec3(radii[i], radii[i] * 0.8f, radii[i]), 6, 4);
    }
    b.JitterColors(0.1f, 12);
    s.nearMesh = b.Build("broadleaf");
    MeshBuilder f;
    f.color = C(88, 66, 46);
    f.Cylinder({0, 0, 0}, {0, 3.0f, 0}, 0.28f, 0.16f, 4, false);
    f.color = C(66, 108, 50);
    f.Ellipsoid({0.1f, 4.4f, 0.1f}, {2.4f, 1.8f, 2.4f}, 6, 4);
    s.farMesh = f.Build("broadleaf-far");
    s.nearDistance = 55.0f;
    s.foliage = true;
    s.height = 6.4f;
    return s;
}

SceneryModel DeadTree() {
    SceneryModel s;
    MeshBuilder b;
    b.color = C(105, 95, 85);
    b.Cylinder({0, 0, 0}, {0.1f, 4.5f, 0}, 0.25f, 0.06f, 6, true);
    // Branches start close to the axis of the leaning trunk, which is at x = 0.044 at this height,
    // so their ends stay hidden inside it.
    b.Cylinder({0.05f, 2.0f, 0}, {1.2f, 3.3f, 0.2f}, 0.1f, 0.02f, 5, true);
    b.Cylinder({0.05f, 2.8f, 0}, {-0.9f, 3.9f, -0.4f}, 0.08f, 0.02f, 5, true);
    b.Cylinder({0.08f, 3.4f, 0}, {0.3f, 4.2f, 0.9f}, 0.06f, 0.015f, 5, true);
    b.JitterColors(0.1f, 13);
    s.nearMesh = b.Build("deadtree");
    MeshBuilder f;
    f.color = C(105, 95, 85);
    f.Cylinder({0, 0, 0}, {0.1f, 4.5f, 0}, 0.25f, 0.06f, 4, false);
    s.farMesh = f.Build("deadtree-far");
    s.nearDistance = 60.0f;
    s.height = 4.5f;
    return s;
}

SceneryModel Bush() {
    SceneryModel s;
    MeshBuilder b;
    // Each blob dips below the ground, the first to 0.45 - 0.55 = -0.1, so no gap opens
    // underneath.
    const Vec3 blobs[3] = {{0, 0.45f, 0}, {0.45f, 0.35f, 0.2f}, {-0.35f, 0.38f, -0.25f}};
    for (int i = 0; i < 3; ++i) {
        b.color = i == 0 ? C(58, 96, 42) : C(66, 104, 46);
        b.Ellipsoid(blobs[i], {0.7f - i * 0.1f, 0.55f - i * 0.05f, 0.7f - i * 0.1f}, 6, 3);
    }
    b.JitterColors(0.12f, 14);
    s.nearMesh = b.Build("bush");
    MeshBuilder f;
    f.color = C(62, 100, 44);
    f.Ellipsoid({0, 0.4f, 0}, {0.9f, 0.55f, 0.9f}, 5, 3);
    s.farMesh = f.Build("bush-far");
    s.nearDistance = 40.0f;
    s.maxDistance = 110.0f;
    s.foliage = true;
    s.height = 1.0f;
    return s;
}

SceneryModel Rock() {
    SceneryModel s;
    MeshBuilder b;
    b.color = C(128, 124, 118);
    b.Ellipsoid({0, 0.3f, 0}, {1.0f, 0.65f, 0.8f}, 9, 6);
    b.JitterColors(0.1f, 15);
    // Lumpy needs a finished mesh with normals, so it runs after Build. The far rock stays smooth.
    s.nearMesh = Lumpy(b.Build("rock"), 0.12f, 5);
    MeshBuilder f;
    f.color = C(124, 120, 114);
    f.Ellipsoid({0, 0.3f, 0}, {1.0f, 0.65f, 0.8f}, 5, 3);
    s.farMesh = f.Build("rock-far");
    s.nearDistance = 50.0f;
    s.maxDistance = 160.0f;
    s.height = 0.95f;
    return s;
}

SceneryModel Reed() {
    SceneryModel s;
    MeshBuilder b;
    for (int i = 0; i < 7; ++i) {
        // Steps of 2.4 radians, about 137 degrees, scatter the stems around the clump without
        // lining them up.
        const float a = i * 2.4f, r = 0.12f + 0.05f * (i % 3);
        const Vec3 foot(std::cos(a) * r, 0, std::sin(a) * r);
        const float h = 1.2f + 0.1f * (i % 4);
        b.color = C(96, 120, 60);
        b.Cylinder(foot, foot + Vec3(std::cos(a) * 0.1f, h, std::sin(a) * 0.1f), 0.02f, 0.008f, 3, false);
        if (i % 2 == 0) {
            b.color = C(100, 70, 45);
            // 0.09 is nine tenths of the stem's 0.1 lean, matching h * 0.9, so the head's top lies
            // on the stem.
            const Vec3 top = foot + Vec3(std::cos(a) * 0.09f, h * 0.9f, std::sin(a) * 0.09f);
            b.Cylinder(top - Vec3(0, 0.12f, 0), top, 0.035f, 0.03f, 4, true);
        }
    }
    s.nearMesh = b.Build("reed");
    s.nearDistance = 45.0f;
    // Equal to nearDistance, which leaves no range for a far mesh, so none is built.
    s.maxDistance = 45.0f;
    s.foliage = true;
    s.height = 1.5f;
    return s;
}

SceneryModel Acacia() {
    SceneryModel s;
    MeshBuilder b;
    b.color = C(96, 76, 56);
    b.Cylinder({0, 0, 0}, {0.2f, 2.6f, 0}, 0.2f, 0.12f, 6, false);
    b.Cylinder({0.2f, 2.5f, 0}, {1.4f, 3.6f, 0.3f}, 0.1f, 0.06f, 5, false);
    b.Cylinder({0.2f, 2.5f, 0}, {-1.1f, 3.5f, -0.3f}, 0.1f, 0.06f, 5, false);
    b.color = C(104, 118, 54);
    // The branches end inside this flat crown, whose top, 3.9 + 0.6, gives the height of 4.5.
    b.Ellipsoid({0.2f, 3.9f, 0}, {3.2f, 0.6f, 2.8f}, 10, 5);
    b.color = C(96, 110, 50);
    b.Ellipsoid({1.2f, 3.7f, 0.6f}, {1.6f, 0.45f, 1.4f}, 8, 4);
    b.JitterColors(0.1f, 16);
    s.nearMesh = b.Build("acacia");
    MeshBuilder f;
    f.color = C(96, 76, 56);
    f.Cylinder({0, 0, 0}, {0.2f, 3.0f, 0}, 0.2f, 0.12f, 4, false);
    f.color = C(102, 116, 52);
    f.Ellipsoid({0.2f, 3.9f, 0}, {3.2f, 0.6f, 2.8f}, 6, 3);
    s.farMesh = f.Build("acacia-far");
    s.nearDistance = 80.0f;
    s.foliage = true;
    s.height = 4.5f;
    return s;
}

SceneryModel Grass() {
    SceneryModel s;
    MeshBuilder b;
    for (int i = 0; i < 6; ++i) {
        // Six steps of about 60 degrees go once round; the tallest blades reach 0.45 + 0.05 * 2 =
        // 0.55, the model's height.
        const float a = i * 1.05f, r = 0.06f * (i % 3);
        const Vec3 foot(std::cos(a) * r, 0, std::sin(a) * r);
        b.color = i % 2 ? C(104, 132, 58) : C(118, 140, 64);
        b.Cylinder(foot, foot + Vec3(std::cos(a) * 0.15f, 0.45f + 0.05f * (i % 3), std::sin(a) * 0.15f),
                   0.035f, 0.0f, 3, false);
    }
    s.nearMesh = b.Build("grass");
    s.nearDistance = 35.0f;
    s.maxDistance = 35.0f;
    s.foliage = true;
    s.height = 0.55f;
    return s;
}

}  // namespace

// The returned reference stays valid while other kinds are added, because map entries do not move
// and none is erased here.
const SceneryModel& SceneryFor(const std::string& kind) {
    static std::map<std::string, SceneryModel> cache;
    auto it = cache.find(kind);
    if (it != cache.end()) return it->second;
    // An unknown kind keeps this default model, which is cached under its name like the others, so
    // the caller gets no error.
    SceneryModel m;
    if (kind == "pine")
        m = Pine();
    else if (kind == "broadleaf")
        m = Broadleaf();
    else if (kind == "deadtree")
        m = DeadTree();
    else if (kind == "bush")
        m = Bush();
    else if (kind == "rock")
        m = Rock();
    else if (kind == "reed")
        m = Reed();
    else if (kind == "acacia")
        m = Acacia();
    else if (kind == "grass")
        m = Grass();
    return cache.emplace(kind, std::move(m)).first->second;
}

engine::MaterialPtr SceneryMaterial(bool foliage) {
    static engine::MaterialPtr still, sway;
    // A reference to the static slot, so the assignment below fills it and later calls reuse the
    // material. A property changed on it shows on everything that shares it.
    engine::MaterialPtr& m = foliage ? sway : still;
    if (!m) {
        m = engine::Material::Create("Lit", foliage ? "Foliage" : "Scenery");
        m->SetFloat("_Wind", foliage ? 1.0f : 0.0f);
    }
    return m;
}

}  // namespace scenes::models
