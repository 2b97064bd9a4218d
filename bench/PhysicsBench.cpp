// Ray casts through the engine's physics layer against the same rays given to Bullet directly, in
// the same world: the forest map's terrain and its ~1,000 static props. The difference is what the
// layer costs (transform sync check, layer filter, hit record with collider and body). Also the
// cost of a physics step with all that scenery asleep, and of one character-mover step.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/time/FrameLoop.h"
#include "scenes/maps/MapData.h"

namespace {

using namespace engine;

struct Ray {
    Vec3 origin, direction;
    float length;
};

struct World {
    std::shared_ptr<const scenes::MapData> map;
    std::vector<Ray> probes;  // animals' ground probes: 2 m straight down
    std::vector<Ray> shots;   // shots across the map: 100 m, about level at eye height
    CharacterController* walker = nullptr;
};

// The forest's colliders as the map scene makes them (no visuals, no navigation).
World& Forest() {
    static World w = [] {
        World world;
        FrameLoop::Reset();
        SceneManager::CreateScene("Bench");
        std::string error;
        world.map = scenes::FindMapShared(0, error);
        if (!world.map) return world;
        const scenes::MapData& m = *world.map;
        auto* terrain = GameObject::Create("Terrain")->AddComponent<TerrainCollider>();
        terrain->terrain = std::shared_ptr<const Heightfield>(world.map, &m.terrain);
        const int scenery = Layers::NameToLayer("Scenery");
        for (const scenes::ScatterInstance& s : m.scenery) {
            const scenes::ScatterRule& r = m.scatterRules[static_cast<size_t>(s.rule)];
            if (r.shape == scenes::SceneryShape::None) continue;
            GameObject* go = GameObject::Create(s.kind);
            go->layer = scenery;
            go->tag = s.surface;
            go->transform()->SetPosition(s.position);
            go->transform()->SetLocalScale(Vec3(s.scale));
            Collider* c;
            if (r.shape == scenes::SceneryShape::Capsule) {
                auto* cap = go->AddComponent<CapsuleCollider>();
                cap->radius = r.radius;
                cap->height = r.height;
                cap->center = Vec3(0, r.height * 0.5f, 0);
                c = cap;
            } else {
                auto* sphere = go->AddComponent<SphereCollider>();
                sphere->radius = r.radius;
                c = sphere;
            }
            c->isStatic = true;
        }
        Random rng(42);
        const float half = m.size * 0.5f - 10.0f;
        for (int i = 0; i < 4096; ++i) {
            const float x = rng.NextRange(-half, half), z = rng.NextRange(-half, half);
            world.probes.push_back({Vec3(x, m.GroundHeight(x, z) + 0.25f, z), Vec3(0, -1, 0), 2.0f});
            const float a = rng.NextRange(0.0f, 6.2831853f);
            const Vec3 eye(x, m.GroundHeight(x, z) + 1.7f, z);
            world.shots.push_back(
                {eye, glm::normalize(Vec3(std::cos(a), rng.NextRange(-0.08f, 0.02f), std::sin(a))), 100.0f});
        }
        auto* player = GameObject::Create("Player");
        player->layer = Layers::NameToLayer("Player");
        const scenes::HuntingGround& g = m.huntingGrounds[0];
        player->transform()->SetPosition(Vec3(g.center.x, g.height + 0.05f, g.center.y));
        world.walker = player->AddComponent<CharacterController>();
        world.walker->radius = 0.4f;
        Physics::SyncTransforms();
        return world;
    }();
    return w;
}

const std::vector<Ray>& Rays(int kind) {
    return kind == 0 ? Forest().probes : Forest().shots;
}

void BM_RaycastEngine(benchmark::State& state) {
    const auto& rays = Rays(static_cast<int>(state.range(0)));
    const uint32_t mask = state.range(1) ? 1u : Physics::kAllLayers;  // layer 0 only, or everything
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 4095];
        RaycastHit hit;
        hits += Physics::Raycast(r.origin, r.direction, hit, r.length, mask);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}

// The same ray with Bullet's own closest-hit callback; the layer mask through Bullet's filter bits
// (group and mask both set, as Bullet filters both ways).
void BM_RaycastBullet(benchmark::State& state) {
    const auto& rays = Rays(static_cast<int>(state.range(0)));
    const bool groundOnly = state.range(1) != 0;
    btCollisionWorld* world = physics_detail::World::Get().bt();
    // Bullet has no layers: give the terrain its own filter group, as a game using Bullet directly would.
    static bool grouped = [] {
        btCollisionObjectArray& objects = physics_detail::World::Get().bt()->getCollisionObjectArray();
        for (int k = 0; k < objects.size(); ++k) {
            auto* b = static_cast<physics_detail::Body*>(objects[k]->getUserPointer());
            const bool ground = b && b->collider && b->collider->gameObject()->layer == 0;
            objects[k]->getBroadphaseHandle()->m_collisionFilterGroup = ground ? 1 : 2;
        }
        return true;
    }();
    (void)grouped;
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 4095];
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        const Vec3 e = r.origin + r.direction * r.length;
        const btVector3 to(e.x, e.y, e.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        if (groundOnly) {
            cb.m_collisionFilterGroup = 1;
            cb.m_collisionFilterMask = 1;
        }
        world->rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}

// Arguments: rays (0 = 2 m ground probes, 1 = 100 m shots), mask (0 = all layers, 1 = ground only).
BENCHMARK(BM_RaycastEngine)->ArgNames({"shots", "groundOnly"})->Args({0, 1})->Args({1, 0})->Args({1, 1});
BENCHMARK(BM_RaycastBullet)->ArgNames({"shots", "groundOnly"})->Args({0, 1})->Args({1, 0})->Args({1, 1});

void BM_StepWithSleepingScenery(benchmark::State& state) {
    Forest();
    for (auto _ : state) Physics::Simulate(0.02f);
    state.counters["colliders"] = Physics::colliderCount();
    state.counters["active"] = Physics::activeObjectCount();
}
BENCHMARK(BM_StepWithSleepingScenery);

void BM_CharacterMove(benchmark::State& state) {
    CharacterController* cc = Forest().walker;
    const Vec3 home = cc->transform()->position();
    int frame = 0;
    for (auto _ : state) {
        // Walk a circle on the hunting ground at 4 m/s, pressed to the ground.
        const float a = 0.02f * static_cast<float>(frame++);
        cc->Move(Vec3(std::cos(a), 0.0f, std::sin(a)) * (4.0f / 60.0f) + Vec3(0, -0.05f, 0));
        if ((frame & 1023) == 0) cc->transform()->SetPosition(home);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterMove);

}  // namespace

BENCHMARK_MAIN();
