#include "scenes/prefabs/LevelPrefab.h"

#include <cmath>
#include <map>
#include <string>

#include "mission/AIMeta.h"
#include "mission/HuntTutorials.h"
#include "mission/LevelManager.h"
#include "platform/math/MathUtil.h"
#include "platform/nav/NavMesh.h"
#include "scenes/maps/MapData.h"
#include "scenes/maps/MapNavigation.h"

namespace scenes {
namespace {

// Yaw in degrees that turns forward (-Z) toward the direction from `from` to `to` on the ground.
float YawToward(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 d = to - from;
    if (d.x * d.x + d.z * d.z < 1e-8f) return 0.0f;
    return std::atan2(-d.x, -d.z) * engine::math::Rad2Deg;
}

engine::Transform* Point(const char* name, engine::Vec3 position, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    return go->transform();
}

}  // namespace

HX::LevelManager* MakeLevelLayout(const LevelData& level, const MapProbe& maps, engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("Level_" + level.Name, parent);
    root->SetActive(false);
    auto* layout = root->AddComponent<HX::LevelManager>();
    layout->Title = level.Title;
    layout->Description = level.Description;
    layout->LevelXp = level.LevelXp;
    layout->CashReward = level.CashReward;
    layout->LevelTime = level.LevelTime;
    // The lesson runs with the layout; the hunt screen wires its controls once it is built.
    if (level.tutorial == LevelTutorial::Aim) root->AddComponent<HX::TutorialPart1>();
    if (level.tutorial == LevelTutorial::Thermal) root->AddComponent<HX::TutorialPart2>();

    auto world = [&](engine::Vec2 p) { return WorldPoint(maps, level.MapID, level.Ground, p); };
    const engine::Vec3 player = world(level.player);
    engine::Transform* spot = Point("PlayerPosition", player, root->transform());
    // Pitch positive looks down: the engine's pitch turns forward up for positive angles.
    spot->SetLocalEulerAngles({-level.pitch, YawToward(player, world(level.face)), 0.0f});
    layout->playerPosition = spot;

    for (size_t i = 0; i < level.Enemies.size(); ++i) {
        const SpawnData& s = level.Enemies[i];
        const engine::Vec3 at = world(s.position);
        engine::Transform* spawn = Point(
            ("Spawn_" + std::to_string(i) + "_" + HX::CardTypeName(s.kind)).c_str(), at, root->transform());
        spawn->SetLocalEulerAngles({0.0f, s.yaw, 0.0f});
        auto* meta = spawn->gameObject()->AddComponent<HX::AIMeta>();
        meta->type = s.kind;
        meta->AlertType = s.AlertType;
        meta->HitCondition = s.HitCondition;
        meta->MoveOnTarget = s.MoveOnTarget;
        meta->IsTarget = s.role != SpawnRole::Bystander;
        meta->IsExtraEnemy = s.role == SpawnRole::Extra;
        meta->IsRandomMove = s.IsRandomMove;
        meta->IsAttackPlayer = s.IsAttackPlayer;
        if (s.hasStart) meta->startTraget = Point("Start", world(s.start), spawn);
        for (size_t e = 0; e < s.escape.size(); ++e)
            meta->escapeTarget.push_back(
                Point(("Escape_" + std::to_string(e)).c_str(), world(s.escape[e]), spawn));
        layout->Enemies.push_back(meta);
    }
    return layout;
}

}  // namespace scenes

namespace scenes {

MapProbe MapFileProbe() {
    MapProbe probe;
    probe.groundCenter = [](int environment, int ground, engine::Vec2& center) {
        std::string error;
        const MapData* map = FindMap(environment, error);
        if (!map || ground < 0 || ground >= static_cast<int>(map->huntingGrounds.size())) return false;
        center = map->huntingGrounds[static_cast<size_t>(ground)].center;
        return true;
    };
    probe.height = [](int environment, float x, float z) {
        std::string error;
        const MapData* map = FindMap(environment, error);
        return map ? map->GroundHeight(x, z) : 0.0f;
    };
    // On the mesh: the nearest mesh point lies within half a metre across (what an agent's
    // destination tolerates before its path counts as partial) and a step up or down.
    // The meshes asked for are held while the probe lives (a check asks point after point).
    auto held = std::make_shared<std::map<int, std::shared_ptr<engine::NavMesh>>>();
    probe.onNavMesh = [held](int environment, engine::Vec3 point) {
        std::string error;
        std::shared_ptr<engine::NavMesh>& mesh = (*held)[environment];
        if (!mesh) mesh = MapNavMesh(environment, error);
        engine::NavHit hit;
        if (!mesh || !mesh->SamplePosition(point, hit, 2.0f)) return false;
        const engine::Vec3 d = hit.position - point;
        return d.x * d.x + d.z * d.z <= 0.25f && std::abs(d.y) <= 1.0f;
    };
    return probe;
}

}  // namespace scenes
