#pragma once
// The hunt's content as read from content/levels/: the animal kinds with their template values,
// the mission controller's model list, and one file per game mode with its level layouts.
// Points are given on the ground as "x z" in metres, relative to the centre of one of the map's
// hunting grounds; heights come from the map when a layout is built.
//
//   content/levels/animals.xml
//   <Animals><Kinds><Kind>...</Kind></Kinds><EnemyModels>...</EnemyModels></Animals> content/levels/mode0.xml
//   <Mode><Name>...</Name><Levels><Level>...</Level></Levels></Mode>
//
// Validation checks what would make a level crash, stall or be unwinnable: counts and ranges,
// the level's map and card against GameFile, escape routes of the targets that can take alarm,
// every point on the map's navigation mesh, and enough models for every kind asked for.

#include <functional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/GameTypes.h"
#include "mission/BodyPart.h"
#include "mission/EnemyAlert.h"
#include "platform/math/MathTypes.h"

namespace engine {
class XmlBinder;
}

namespace scenes {

// Shared by the content readers. "true" or "false".
bool ParseBool(const std::string& text, bool& out);
// Two numbers "a b" (a layout's "x z" in metres, an interface placement's "x y").
bool ParsePoint(const std::string& text, engine::Vec2& out);
// An optional true/false element: absent keeps `out`; anything else is reported on `b`.
void BoolField(engine::XmlBinder& b, const char* name, bool& out);

// The values an animal template of one kind carries.
struct AnimalKind {
    HX::CardType type = HX::CardType::Deer;
    std::string Name;                   // display name in the scope HUD
    int ActionID = 0;                   // bullet-camera shot set [>= 0]
    float WalkSpeed = 1.5f;             // m/s [> 0]
    float RunSpeed = 3.5f;              // m/s [> 0]
    float AttackDistance = 5.0f;        // metres: a charge's stopping distance [> 0]
    float MaxGroudSlopLimit = 0.35f;    // bound on the ground normal's x and z [0 .. 1]
    float RayCastUpdateSeconds = 0.1f;  // seconds between ground probes [>= 0]
    float ShoulderHeight = 0.0f;        // metres the model is scaled to; 0 = the kind's natural size [>= 0]
    int line = 0;                       // where it is in its file
};

// One record of the mission controller's model list.
struct ModelRecord {
    std::string Name;
    HX::CardType Type = HX::CardType::Deer;
    bool IsCreate = true;  // a template copied per request; false: one model standing in the scene
    int line = 0;
};

struct AnimalContent {
    std::string file;
    std::vector<AnimalKind> kinds;
    std::vector<ModelRecord> models;

    const AnimalKind* Find(HX::CardType type) const;
};

enum class SpawnRole { Target, Extra, Bystander };

struct SpawnData {
    HX::CardType kind = HX::CardType::Deer;
    SpawnRole role = SpawnRole::Target;
    HX::EnemyAlert AlertType = HX::EnemyAlert::OnDeath;
    HX::BodyPart HitCondition = HX::BodyPart::Main;
    HX::OnTraget MoveOnTarget = HX::OnTraget::GamePlay;
    bool IsRandomMove = false;
    bool IsAttackPlayer = false;
    engine::Vec2 position{0.0f};  // x, z from the hunting ground's centre
    float yaw = 0.0f;             // degrees about +Y (0 faces -Z)
    bool hasStart = false;
    engine::Vec2 start{0.0f};          // first walk's destination
    std::vector<engine::Vec2> escape;  // flight path
    int line = 0;
};

// The hunting lesson a level's hunt screen runs, if any.
enum class LevelTutorial { None, Aim, Thermal };

struct LevelData {
    std::string Name;
    int MapID = 0;   // environment number
    int Card = 0;    // CardType of the level's card
    int Ground = 0;  // which hunting ground of the map the points are relative to
    std::string Title;
    std::string Description;
    int LevelXp = 50;
    int CashReward = 100;
    int LevelTime = 0;               // seconds; 0 = no limit
    engine::Vec2 player{0.0f};       // x, z
    engine::Vec2 face{0.0f, -1.0f};  // the point the player faces at the start
    float pitch = 0.0f;              // degrees of initial view pitch (positive looks down)
    std::vector<SpawnData> Enemies;
    LevelTutorial tutorial = LevelTutorial::None;  // <Tutorial>: Aim or Thermal, absent for none
    int line = 0;
};

struct ModeData {
    std::string file;
    std::string Name;
    std::vector<LevelData> Levels;
    int line = 0;  // of the <Mode> element
};

struct LevelContent {
    AnimalContent animals;
    std::vector<ModeData> modes;  // in mode order: mode0.xml, mode1.xml, ...
};

// Reads content/levels (or `directory`): animals.xml and mode0.xml, mode1.xml, ... up to the first
// missing number. False with every problem in `error` (one per line, each naming file and line).
bool LoadLevelContent(const std::string& directory, LevelContent& out, std::string& error);
bool ParseAnimalContent(const std::string& xml, const std::string& file, AnimalContent& out,
                        std::string& error);
bool ParseModeData(const std::string& xml, const std::string& file, ModeData& out, std::string& error);
// content/levels of the content folder.
std::string LevelContentDir();
// Loaded once per run (null with `error` set on failure; tried again next call).
const LevelContent* FindLevelContent(std::string& error);

// What validation needs of the maps. Each function receives an environment number.
struct MapProbe {
    // The world x, z of a hunting ground's centre; false when the map has no such ground.
    std::function<bool(int environment, int ground, engine::Vec2& center)> groundCenter;
    // World height of the ground at x, z.
    std::function<float(int environment, float x, float z)> height;
    // Whether a world point stands on the map's navigation mesh (within a small tolerance).
    std::function<bool(int environment, engine::Vec3 point)> onNavMesh;
};

// The world position of a level point: the ground's centre plus the offset, at ground height.
engine::Vec3 WorldPoint(const MapProbe& maps, int environment, int ground, engine::Vec2 offset);

// Every problem of the content against the game data and the maps, one message each naming the
// file, the line, the level and what is wrong. Empty when the content is sound.
std::vector<std::string> ValidateLevelContent(const LevelContent& content, const HX::GameData& data,
                                              const MapProbe& maps);

}  // namespace scenes
