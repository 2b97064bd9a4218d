/*
 * Turns loaded map data into a scene and registers one scene builder per environment whose map
 * loads. The root and terrain are created at once, while scenery colliders, the navigation mesh
 * and the visuals are queued as later build steps. Those steps share the map data and reach the
 * root through a Ref, doing nothing if it no longer resolves.
 */
#include "scenes/maps/MapScene.h"

#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/text/Log.h"
#include "scenes/maps/MapNavigation.h"
#include "scenes/maps/MapRoot.h"
#include "scenes/maps/MapVisuals.h"

namespace scenes {
namespace {

engine::Ref<engine::GameObject> AddTerrain(const std::shared_ptr<const MapData>& map,
                                           engine::GameObject& root) {
    engine::GameObject* go = engine::GameObject::Create("Terrain", root.transform());
    go->layer = 0;
    auto* collider = go->AddComponent<engine::TerrainCollider>();
    // Shares the map's grid: the map data lives as long as the collider does.
    collider->terrain = std::shared_ptr<const engine::Heightfield>(map, &map->terrain);
    if (map->hasWater) {
        engine::GameObject* water = engine::GameObject::Create("Water", root.transform());
        water->layer = engine::Layers::NameToLayer("Water");
        water->tag = "water";
        constexpr float kDepth = 2.0f;
        // The box is centred on its position, so dropping it by half its depth puts the top face
        // at the water level: level 3 gives a centre at 2 and a box from 1 to 3.
        water->transform()->SetPosition(engine::Vec3(0.0f, map->waterLevel - kDepth * 0.5f, 0.0f));
        auto* box = water->AddComponent<engine::BoxCollider>();
        box->size = engine::Vec3(map->size, kDepth, map->size);
        box->isTrigger = true;  // shots splash on it; walkers and falling shells pass
        box->isStatic = true;
    }
    return go;
}

void AddScenery(const MapData& map, engine::GameObject& root) {
    engine::GameObject* parent = engine::GameObject::Create("Scenery", root.transform());
    const int layer = engine::Layers::NameToLayer("Scenery");
    for (const ScatterInstance& s : map.scenery) {
        // MapNavInput skips the same instances, here and for shape None. Keep the two filters
        // alike, or agents will walk into colliders the mesh ignores, or around obstacles that are
        // not there.
        if (s.rule < 0 || s.rule >= static_cast<int>(map.scatterRules.size())) continue;
        const ScatterRule& r = map.scatterRules[static_cast<size_t>(s.rule)];
        if (r.shape == SceneryShape::None) continue;  // drawn only (grass, reeds)
        engine::GameObject* go = engine::GameObject::Create(s.kind, parent->transform());
        go->layer = layer;
        go->tag = s.surface;
        engine::Transform* t = go->transform();
        t->SetPosition(s.position);
        t->SetRotation(glm::angleAxis(glm::radians(s.yaw), engine::Vec3(0, 1, 0)));
        // The instance's scale is applied here, so the colliders below take the rule's unscaled
        // sizes; multiplying there too would count it twice.
        t->SetLocalScale(engine::Vec3(s.scale));
        engine::Collider* c = nullptr;
        switch (r.shape) {
            case SceneryShape::Capsule: {
                auto* cap = go->AddComponent<engine::CapsuleCollider>();
                cap->radius = r.radius;
                // A capsule cannot be shorter than its two round ends: radius 0.5 with height 0.6
                // becomes 1.0. The centre then uses the corrected height, which keeps the bottom
                // at the instance's foot.
                cap->height = std::max(r.height, 2.0f * r.radius);
                cap->center = engine::Vec3(0.0f, cap->height * 0.5f, 0.0f);
                c = cap;
                break;
            }
            case SceneryShape::Sphere: {
                auto* sphere = go->AddComponent<engine::SphereCollider>();
                sphere->radius = r.radius;
                // With radius 1 the sphere reaches 0.7 below the foot and 1.3 above it.
                sphere->center = engine::Vec3(0.0f, r.radius * 0.3f, 0.0f);  // sunk into the ground
                c = sphere;
                break;
            }
            case SceneryShape::Box: {
                auto* box = go->AddComponent<engine::BoxCollider>();
                // The rule's radius is a half width, so radius 0.5 and height 2 give a box of 1 by
                // 2 by 1 standing on its foot.
                box->size = engine::Vec3(2.0f * r.radius, r.height, 2.0f * r.radius);
                box->center = engine::Vec3(0.0f, r.height * 0.5f, 0.0f);
                c = box;
                break;
            }
            case SceneryShape::None:
                break;
        }
        if (c) c->isStatic = true;
    }
}

}  // namespace

void BuildMapScene(const std::shared_ptr<const MapData>& map, engine::SceneBuild& build) {
    engine::GameObject* root = engine::GameObject::Create(map->sceneName);
    auto* info = root->AddComponent<MapRoot>();
    info->map = map;
    engine::Ref<engine::GameObject> rootRef(root);
    AddTerrain(map, *root);
    build.Then([map, rootRef] {
        if (engine::GameObject* r = rootRef.get()) AddScenery(*map, *r);
    });
    build.Then([map, rootRef] {
        engine::GameObject* r = rootRef.get();
        if (!r) return;
        std::string error;
        std::shared_ptr<engine::NavMesh> mesh = MapNavMesh(*map, error);
        // A failed bake is only logged: the scene still gets built, with a null mesh on its root.
        if (!mesh) engine::Log::Error("map '" + map->sceneName + "': " + error);
        if (auto* info = r->GetComponent<MapRoot>()) info->navMesh = mesh;
    });
    build.Then([map, rootRef] {
        if (engine::GameObject* r = rootRef.get()) AddMapVisuals(map, *r);
    });
}

// A map that fails to load does not stop the others: if only environment 1 fails, 0, 2 and 3 are
// still registered, yet the result is false. Messages are joined one per line, and error is left
// untouched on success.
bool RegisterMapScenes(std::string& error) {
    std::string problems;
    for (int env = 0; env < static_cast<int>(MapSceneNames().size()); ++env) {
        std::string e;
        std::shared_ptr<const MapData> map = FindMapShared(env, e);
        if (!map) {
            if (!problems.empty()) problems += "\n";
            problems += e;
            continue;
        }
        // The builder holds its own share of the map, so ClearMapCache does not invalidate a
        // registered scene; it goes on using the data loaded here.
        engine::SceneManager::Register(map->sceneName,
                                       [map](engine::SceneBuild& b) { BuildMapScene(map, b); });
    }
    if (problems.empty()) return true;
    error = problems;
    return false;
}

}  // namespace scenes
