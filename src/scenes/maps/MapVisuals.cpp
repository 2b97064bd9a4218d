#include "scenes/maps/MapVisuals.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/Perlin.h"
#include "platform/object/Layers.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkyHorizon.h"
#include "scenes/maps/MapData.h"
#include "scenes/models/SceneryModels.h"

namespace scenes {

using engine::Color;
using engine::Color32;
using engine::Vec3;

namespace {

constexpr int kChunkCells = 32;      // cells per terrain chunk side at full detail
constexpr float kCellGroup = 64.0f;  // metres per side of a scenery instancing cell
// Level-of-detail steps and how far each is drawn (metres to the chunk centre).
constexpr int kLodSteps[] = {1, 2, 4, 8};
constexpr float kLodDistances[] = {60.0f, 130.0f, 260.0f, 5000.0f};

float Smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

Color32 ToBytes(const Vec3& c) {
    auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {q(c.x), q(c.y), q(c.z), 255};
}

// Colour of the ground at a point: height bands, rock on slopes, snow above the snow line, mud
// at the waterline, broken up by noise so it does not band.
Vec3 GroundColor(const MapData& m, Vec3 p, Vec3 n, float minH, float maxH) {
    const float h01 = maxH > minH ? (p.y - minH) / (maxH - minH) : 0.0f;
    const float patch = engine::Perlin::SeededNoise(p.x * 0.035f, p.z * 0.035f, m.seed + 7);
    Vec3 c = Mix(m.groundLow, m.groundHigh, Smoothstep(0.15f, 0.85f, h01 + (patch - 0.5f) * 0.3f));
    const float slope = 1.0f - n.y;
    c = Mix(c, m.groundSlope, Smoothstep(0.12f, 0.32f, slope));
    if (m.hasWater)
        c = Mix(c, m.groundSlope * 0.75f, 1.0f - Smoothstep(m.waterLevel + 0.2f, m.waterLevel + 1.2f, p.y));
    if (p.y > m.snowLine - 3.0f)
        c = Mix(c, m.groundSnow,
                Smoothstep(m.snowLine - 2.0f, m.snowLine + 3.0f, p.y + (patch - 0.5f) * 4.0f) *
                    (1.0f - Smoothstep(0.35f, 0.6f, slope)));
    const float grain = engine::Perlin::SeededNoise(p.x * 0.21f, p.z * 0.21f, m.seed + 11);
    const float fine = engine::Perlin::SeededNoise(p.x * 0.63f, p.z * 0.63f, m.seed + 13);
    return c * (0.86f + 0.18f * grain + 0.1f * fine);
}

// How far a chunk's skirt along one edge must hang to close the crack to a neighbour drawn at any
// other level: the most that this level's edge line stands above another level's along the edge
// (both lines run through samples of the edge, every `step` or `t` samples from its start), and a
// little more so that no pixel slips between them. `height(k)` is the sample k along the edge.
template <class Height>
float SkirtDrop(Height height, int first, int last, int step, float cellSize) {
    auto line = [&](int every, int k) {
        const int a = first + (k - first) / every * every;
        if (a == k) return height(k);
        const int b = std::min(a + every, last);
        return height(a) + (height(b) - height(a)) * static_cast<float>(k - a) / static_cast<float>(b - a);
    };
    float drop = 0.0f;
    for (const int t : kLodSteps)
        for (int k = first; k <= last; ++k) drop = std::max(drop, line(step, k) - line(t, k));
    return drop + 0.1f * cellSize * static_cast<float>(step);
}

// One chunk's mesh at one level of detail, with skirts that hide cracks between levels.
engine::MeshPtr ChunkMesh(const MapData& m, int i0, int j0, int i1, int j1, int step, float minH,
                          float maxH) {
    const engine::Heightfield& hf = m.terrain;
    std::vector<int> is, js;
    for (int i = i0; i < i1; i += step) is.push_back(i);
    is.push_back(i1);
    for (int j = j0; j < j1; j += step) js.push_back(j);
    js.push_back(j1);
    const int nx = static_cast<int>(is.size()), nz = static_cast<int>(js.size());
    std::vector<Vec3> pos, nrm;
    std::vector<Color32> col;
    std::vector<engine::Vec2> uv;
    auto add = [&](int i, int j, float drop) {
        const Vec3 p(hf.origin.x + i * hf.cellSize, hf.origin.y + hf.At(i, j) - drop,
                     hf.origin.z + j * hf.cellSize);
        const Vec3 n = hf.NormalAt(p.x, p.z);
        pos.push_back(p);
        nrm.push_back(n);
        col.push_back(ToBytes(GroundColor(m, p + Vec3(0, drop, 0), n, minH, maxH)));
        uv.emplace_back(p.x * 0.4f, p.z * 0.4f);
        return static_cast<uint32_t>(pos.size() - 1);
    };
    for (int b = 0; b < nz; ++b)
        for (int a = 0; a < nx; ++a) add(is[a], js[b], 0.0f);
    std::vector<uint32_t> idx;
    auto at = [&](int a, int b) { return static_cast<uint32_t>(b * nx + a); };
    for (int b = 0; b + 1 < nz; ++b)
        for (int a = 0; a + 1 < nx; ++a) {
            // Winding with +Y normals (walkable for the navigation bake, front-facing from above).
            idx.insert(idx.end(), {at(a, b), at(a, b + 1), at(a + 1, b)});
            idx.insert(idx.end(), {at(a + 1, b), at(a, b + 1), at(a + 1, b + 1)});
        }
    auto skirt = [&](const std::vector<std::pair<int, int>>& edge, bool flip, float drop) {
        for (size_t k = 0; k + 1 < edge.size(); ++k) {
            const uint32_t a = at(edge[k].first, edge[k].second),
                           b = at(edge[k + 1].first, edge[k + 1].second);
            const uint32_t a2 = add(is[edge[k].first], js[edge[k].second], drop);
            const uint32_t b2 = add(is[edge[k + 1].first], js[edge[k + 1].second], drop);
            if (flip) {
                idx.insert(idx.end(), {a, b2, b, a, a2, b2});
            } else {
                idx.insert(idx.end(), {a, b, b2, a, b2, a2});
            }
        }
    };
    auto alongX = [&](int j) {
        return SkirtDrop([&](int k) { return hf.At(k, j); }, i0, i1, step, hf.cellSize);
    };
    auto alongZ = [&](int i) {
        return SkirtDrop([&](int k) { return hf.At(i, k); }, j0, j1, step, hf.cellSize);
    };
    std::vector<std::pair<int, int>> e;
    for (int a = 0; a < nx; ++a) e.emplace_back(a, 0);
    skirt(e, false, alongX(j0));
    e.clear();
    for (int a = 0; a < nx; ++a) e.emplace_back(a, nz - 1);
    skirt(e, true, alongX(j1));
    e.clear();
    for (int b = 0; b < nz; ++b) e.emplace_back(0, b);
    skirt(e, true, alongZ(i0));
    e.clear();
    for (int b = 0; b < nz; ++b) e.emplace_back(nx - 1, b);
    skirt(e, false, alongZ(i1));

    auto mesh = std::make_shared<engine::Mesh>("terrain");
    mesh->SetPositions(std::move(pos));
    mesh->SetNormals(std::move(nrm));
    mesh->SetColors(std::move(col));
    mesh->SetUVs(0, std::move(uv));
    mesh->SetIndices(std::move(idx));
    return mesh;
}

void AddLook(const MapData& m, engine::GameObject& root) {
    engine::RenderSettings::fog = m.fogDensity > 0.0f;
    engine::RenderSettings::fogColor = Color::FromVec3(m.fogColor);
    engine::RenderSettings::fogDensity = m.fogDensity;
    engine::RenderSettings::ambientSkyColor = Color::FromVec3(m.ambientColor * 1.15f);
    engine::RenderSettings::ambientGroundColor =
        Color::FromVec3(Mix(m.ambientColor, m.groundLow, 0.4f) * 0.7f);
    engine::RenderSettings::ambientIntensity = 1.0f;

    auto sky = engine::Material::Create("Sky", "Sky " + m.name);
    const Vec3 zenith = Mix(m.fogColor, Vec3(0.18f, 0.36f, 0.72f), 0.55f);
    sky->SetColor("_SkyColor", Color::FromVec3(zenith));
    sky->SetColor("_HorizonColor", Color::FromVec3(Mix(m.fogColor, Vec3(1.0f), 0.1f)));
    sky->SetColor("_GroundColor", Color::FromVec3(m.fogColor * 0.8f));
    engine::RenderSettings::skybox = sky;

    engine::GameObject* sunGo = engine::GameObject::Create("Sun", root.transform());
    const float len = glm::length(m.sunDirection);
    const Vec3 dir = len > 1e-6f ? m.sunDirection / len : Vec3(0, -1, 0);
    sunGo->transform()->SetForward(dir);
    auto* sun = sunGo->AddComponent<engine::Light>();
    sun->color = Color::FromVec3(m.sunColor);
    sun->intensity = m.sunIntensity;
    engine::RenderSettings::sun = sun;
}

// `shared`, when given, is `m` itself: the chunks' meshes are then made again from it on demand.
void AddTerrain(const MapData& m, const std::shared_ptr<const MapData>& shared, engine::GameObject& root,
                MapVisualsStats& stats) {
    const engine::Heightfield& hf = m.terrain;
    if (hf.width < 2 || hf.depth < 2 || hf.heights.size() != static_cast<size_t>(hf.width) * hf.depth) return;
    const float minH = hf.origin.y + hf.MinHeight(), maxH = hf.origin.y + hf.MaxHeight();
    // No detail texture: on the software rasterizer a texture read over the ground costs a fifth of
    // the frame; the vertex colours carry the grain instead.
    auto material = engine::Material::Create("Lit", "Terrain " + m.name);
    // After the scenery and the animals: what stands on the ground hides ground pixels early.
    material->renderQueue = engine::render_queue::kGeometry + 10;
    engine::GameObject* terrain = engine::GameObject::Create("Terrain", root.transform());
    // The sky is not drawn where the ground is sure to cover it. The coarsest level's cells are
    // the blocks: every level's triangles have their corners inside them.
    terrain->AddComponent<engine::SkyHorizon>()->SetGround(hf, kLodSteps[std::size(kLodSteps) - 1]);
    const int cellsX = hf.width - 1, cellsZ = hf.depth - 1;
    for (int j0 = 0; j0 < cellsZ; j0 += kChunkCells)
        for (int i0 = 0; i0 < cellsX; i0 += kChunkCells) {
            const int i1 = std::min(i0 + kChunkCells, cellsX), j1 = std::min(j0 + kChunkCells, cellsZ);
            engine::GameObject* chunk = engine::GameObject::Create("Chunk", terrain->transform());
            auto* r = chunk->AddComponent<engine::MeshRenderer>();
            for (size_t l = 0; l < std::size(kLodSteps); ++l) {
                const int step = kLodSteps[l];
                engine::MeshPtr mesh = ChunkMesh(m, i0, j0, i1, j1, step, minH, maxH);
                if (l == 0) {
                    r->mesh = mesh;
                    stats.fullDetailTriangles += mesh->triangleCount();
                }
                // Most levels of most chunks are never drawn in a hunt: none keeps its vertices.
                if (shared) {
                    mesh->remake = [shared, i0, j0, i1, j1, step, minH, maxH](engine::Mesh& out) {
                        out = std::move(*ChunkMesh(*shared, i0, j0, i1, j1, step, minH, maxH));
                    };
                    mesh->ReleaseData();
                }
                r->lods.push_back({mesh, kLodDistances[l]});
            }
            r->SetSharedMaterial(material);
            ++stats.terrainChunks;
        }
}

void AddWater(const MapData& m, engine::GameObject& root, MapVisualsStats& stats) {
    if (!m.hasWater) return;
    const int n = 32;
    const float size = m.size + 40.0f, half = size * 0.5f;
    std::vector<Vec3> pos;
    std::vector<Vec3> nrm;
    std::vector<uint32_t> idx;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            pos.emplace_back(-half + size * i / n, 0.0f, -half + size * j / n);
            nrm.emplace_back(0, 1, 0);
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const uint32_t a = j * (n + 1) + i, b = a + n + 1;
            idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    auto mesh = std::make_shared<engine::Mesh>("water");
    mesh->SetPositions(std::move(pos));
    mesh->SetNormals(std::move(nrm));
    mesh->SetIndices(std::move(idx));
    auto material = engine::Material::Create("Water", "Water " + m.name);
    material->SetColor(Color::FromVec3(Mix(m.fogColor * 0.35f, Vec3(0.03f, 0.12f, 0.14f), 0.6f), 0.82f));
    material->SetColor("_ShallowColor", Color::FromVec3(Mix(m.groundLow, Vec3(0.1f, 0.3f, 0.3f), 0.6f)));
    material->SetColor("_ReflectColor", Color::FromVec3(Mix(m.fogColor, Vec3(0.5f, 0.65f, 0.8f), 0.4f)));
    engine::GameObject* water = engine::GameObject::Create("Water", root.transform());
    water->layer = std::max(0, engine::Layers::NameToLayer("Water"));
    water->transform()->SetPosition({0, m.waterLevel, 0});
    water->AddComponent<engine::MeshRenderer>(mesh, material);
    stats.waterTriangles = mesh->triangleCount();
}

void AddScenery(const MapData& m, engine::GameObject& root, MapVisualsStats& stats) {
    struct Group {
        std::vector<engine::Mat4> matrices;
        std::vector<Color32> tints;
    };
    // (kind, cell x, cell z) -> instances.
    std::map<std::tuple<std::string, int, int>, Group> groups;
    std::mt19937 rng(m.seed * 2654435761u + 17u);
    std::uniform_real_distribution<float> tint(0.82f, 1.08f);
    for (const ScatterInstance& s : m.scenery) {
        if (!models::SceneryFor(s.kind).nearMesh) continue;
        const int cx = static_cast<int>(std::floor(s.position.x / kCellGroup));
        const int cz = static_cast<int>(std::floor(s.position.z / kCellGroup));
        Group& g = groups[{s.kind, cx, cz}];
        engine::Mat4 mtx = glm::translate(engine::Mat4(1.0f), s.position);
        mtx = glm::rotate(mtx, glm::radians(s.yaw), Vec3(0, 1, 0));
        mtx = glm::scale(mtx, Vec3(std::max(0.05f, s.scale)));
        g.matrices.push_back(mtx);
        const float k = tint(rng), warm = tint(rng);
        g.tints.push_back(ToBytes(Vec3(k * (0.96f + 0.04f * warm), k, k * 0.97f)));
    }
    engine::GameObject* scenery = engine::GameObject::Create("Scenery", root.transform());
    const int layer = std::max(0, engine::Layers::NameToLayer("Scenery"));
    for (auto& [key, g] : groups) {
        const models::SceneryModel& model = models::SceneryFor(std::get<0>(key));
        // Thinning by quality draws a prefix of the list: shuffle so a prefix is a fair sample.
        std::vector<size_t> order(g.matrices.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        std::vector<engine::Mat4> mats;
        std::vector<Color32> tints;
        for (size_t i : order) {
            mats.push_back(g.matrices[i]);
            tints.push_back(g.tints[i]);
        }
        engine::GameObject* go = engine::GameObject::Create(std::get<0>(key), scenery->transform());
        go->layer = layer;
        auto* r = go->AddComponent<engine::InstancedMeshRenderer>();
        r->mesh = model.nearMesh;
        if (model.farMesh)
            r->lods = {{model.nearMesh, model.nearDistance}, {model.farMesh, 1e6f}};
        else
            r->lods = {{model.nearMesh, model.nearDistance}};
        r->maxDrawDistance = model.maxDistance;
        r->thinnedByQuality = model.foliage;
        r->SetInstances(std::move(mats), std::move(tints));
        r->SetSharedMaterial(models::SceneryMaterial(model.foliage));
        ++stats.sceneryGroups;
        stats.sceneryInstances += static_cast<int>(r->instances().size());
    }
}

MapVisualsStats AddVisuals(const MapData& map, const std::shared_ptr<const MapData>& shared,
                           engine::GameObject& root) {
    MapVisualsStats stats;
    // One child holds everything drawn, apart from the map's collider objects of the same names.
    engine::GameObject* visuals = engine::GameObject::Create("Visuals", root.transform());
    AddLook(map, *visuals);
    AddTerrain(map, shared, *visuals, stats);
    AddWater(map, *visuals, stats);
    AddScenery(map, *visuals, stats);
    return stats;
}

}  // namespace

MapVisualsStats AddMapVisuals(const MapData& map, engine::GameObject& root) {
    return AddVisuals(map, nullptr, root);
}

MapVisualsStats AddMapVisuals(const std::shared_ptr<const MapData>& map, engine::GameObject& root) {
    return AddVisuals(*map, map, root);
}

}  // namespace scenes
