#pragma once
// Everything a hunting map is, as read from content/maps/<file>.xml: the terrain grid (generated
// from noise by the loader), water, the look of the place (fog, light, ground colours, music) and
// the scattered scenery. The map scene builder, the renderer and the navigation bake all read it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Heightfield.h"
#include "platform/math/MathTypes.h"

namespace scenes {

// A flat patch of ground where the level layouts put their animals and stands.
struct HuntingGround {
    engine::Vec2 center{0.0f};  // world x, z in metres
    float radius = 20.0f;       // metres of fully flat ground [> 0]
    float blend = 15.0f;        // metres over which it blends into the noise terrain [>= 0]
    float height = 0.0f;        // world height of the flat ground (written by the loader)
};

// One piece of scenery (tree, bush, rock, reed, grass tuft).
struct ScatterInstance {
    std::string kind;  // "pine", "broadleaf", "deadtree", "bush", "rock", "reed", "acacia", "grass"
    engine::Vec3 position{0.0f};  // world position of its foot, on the terrain
    float yaw = 0.0f;             // degrees about +Y
    float scale = 1.0f;           // uniform size factor (1 = the rule's nominal size)
    std::string surface;          // impact tag: "wood", "concrete", "nodecal", ... ("Untagged" allowed)
    int rule = -1;                // index of the ScatterRule that placed it (its shape and sizes)
};

// The physics shape a scenery kind stands for, at scale 1 (the instance's scale multiplies it).
enum class SceneryShape { None, Capsule, Sphere, Box };

// How a scenery kind is scattered, kept in the map data so that the scatter can be regenerated.
struct ScatterRule {
    std::string kind;                            // one of the kinds listed for ScatterInstance
    int count = 0;                               // instances wanted [0 .. 20000]; fewer when there is no room
    float minScale = 0.8f;                       // [> 0]
    float maxScale = 1.2f;                       // [>= minScale]
    float maxSlope = 30.0f;                      // degrees; steeper ground gets none [0 .. 90]
    float minHeight = -1e9f;                     // metres (world); lower ground gets none
    float maxHeight = 1e9f;                      // metres (world); higher ground gets none
    float clearance = 0.0f;                      // metres kept free beyond each hunting ground's radius
                                                 // (negative: allowed inside it)
    float spacing = 1.5f;                        // metres from any other instance with a collider
    bool inWater = false;                        // may stand below the water level (reeds)
    std::string surface = "Untagged";            // impact tag of its collider
    SceneryShape shape = SceneryShape::Capsule;  // None: no collider and no navigation obstacle
    float radius = 0.3f;                         // metres: trunk, rock or bush radius; box half width [> 0]
    float height = 6.0f;                         // metres: collider and obstacle height [> 0]
    int line = 0;                                // where it is in the map file
};

struct MapData {
    std::string file;          // path it was loaded from (for messages)
    uint64_t contentHash = 0;  // of the file's bytes: part of the navigation cache key
    std::string name;          // environment name as in GameFile ("Forest", "Snowy Mountains", ...)
    std::string sceneName;     // "Map_Forest", "Map_SnowyMountains", "Map_Savanna", "Map_Swamp"
    int environment = -1;      // environment number in GameFile [0 .. 3]

    // Terrain generation parameters, and the grid they produce.
    float size = 256.0f;        // metres along X and Z [> 0]
    int resolution = 129;       // samples per side [2 .. 1025]
    float heightScale = 20.0f;  // metres between noise 0 and noise 1 [>= 0]
    float baseHeight = 0.0f;    // metres added to every sample
    uint32_t seed = 1;          // noise and scatter seed
    int octaves = 4;            // [1 .. 10]
    float frequency = 0.01f;    // noise cycles per metre [> 0]
    float lacunarity = 2.0f;
    float gain = 0.5f;
    float ridge = 0.0f;           // 0 = rolling noise, 1 = sharp ridges (mountains) [0 .. 1]
    float edgeRise = 0.0f;        // metres the ground rises toward the map's border [>= 0]
    engine::Heightfield terrain;  // centred on the world origin: x, z in [-size/2, size/2]

    bool hasWater = false;
    float waterLevel = 0.0f;  // world height of the water surface, metres

    // Look.
    engine::Vec3 fogColor{0.6f, 0.7f, 0.8f};  // linear RGB [0 .. 1]
    float fogDensity = 0.01f;                 // exponential fog, per metre [>= 0]
    engine::Vec3 sunColor{1.0f, 0.95f, 0.85f};
    float sunIntensity = 1.0f;                       // [>= 0]
    engine::Vec3 sunDirection{-0.4f, -1.0f, -0.3f};  // direction the light travels (normalised by the loader)
    engine::Vec3 ambientColor{0.35f, 0.4f, 0.45f};
    engine::Vec3 groundLow{0.3f, 0.4f, 0.2f};     // ground colour at low height
    engine::Vec3 groundHigh{0.4f, 0.45f, 0.3f};   // at the top of the terrain
    engine::Vec3 groundSlope{0.4f, 0.35f, 0.3f};  // on steep ground
    engine::Vec3 groundSnow{0.95f, 0.95f, 1.0f};  // above snowLine
    float snowLine = 1e9f;                        // world height where snow starts (metres)
    int musicTrack = 0;                           // background track number [>= 0]

    std::vector<HuntingGround> huntingGrounds;
    std::vector<ScatterRule> scatterRules;
    std::vector<ScatterInstance> scenery;  // generated from scatterRules by the loader

    // Ground height at a world x, z: the triangulated surface that colliders and agents stand on.
    float GroundHeight(float x, float z) const { return terrain.TriangleHeightAt(x, z); }
    const ScatterRule* Rule(const std::string& kind) const;
};

// Reads a map file and generates its terrain and scenery. On failure returns false and `error`
// names the file, the line and the problem ("/.../maps/forest.xml:12: Octaves: 0 is outside 1 .. 10").
bool LoadMapData(const std::string& file, MapData& out, std::string& error);
// The same from XML text already in memory; `file` is what messages call it.
bool ParseMapData(const std::string& xmlText, const std::string& file, MapData& out, std::string& error);

// Bumped whenever the terrain, scatter or navigation generators change: part of the cache key.
inline constexpr const char* kMapGeneratorVersion = "maps-1";

// The scene names of GameFile's four environments, in environment order.
const std::vector<std::string>& MapSceneNames();
// "Map_Forest" for 0 ... "Map_Swamp" for 3; empty for an unknown environment.
std::string MapSceneName(int environment);
// Environment number of a map scene name, or -1.
int MapEnvironment(const std::string& sceneName);
// Path of the map file of an environment (<content>/maps/<name>.xml); empty for an unknown one.
std::string MapFilePath(int environment);
// Loads (and memoises for the run) the map of an environment or scene name. Null on failure, with
// `error` set; a failed file is tried again on the next call.
const MapData* FindMap(int environment, std::string& error);
const MapData* FindMapByScene(const std::string& sceneName, std::string& error);
std::shared_ptr<const MapData> FindMapShared(int environment, std::string& error);
// Forgets memoised maps (tests that edit map files).
void ClearMapCache();

}  // namespace scenes
