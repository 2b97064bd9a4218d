#pragma once
// Everything a hunting map is, as read from content/maps/<file>.xml: the terrain grid (generated
// from noise by the loader), water, the look of the place (fog, light, ground colours, music) and
// the scattered scenery. The map scene builder, the renderer and the navigation bake all read it.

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
    float height = 0.0f;        // metres above the terrain origin; the loader writes the blended height
};

// One piece of scenery (tree, bush, rock, reed, grass tuft).
struct ScatterInstance {
    std::string kind;  // "pine", "broadleaf", "deadtree", "bush", "rock", "reed", "acacia", "grass"
    engine::Vec3 position{0.0f};  // world position of its foot, on the terrain
    float yaw = 0.0f;             // degrees about +Y
    float scale = 1.0f;           // uniform size factor (1 = the kind's nominal size)
    std::string surface;          // impact tag: "wood", "concrete", "nodecal", ... ("Untagged" allowed)
};

// How a scenery kind is scattered; kept in the map data so the loader can regenerate scenery.
struct ScatterRule {
    std::string kind;
    int count = 0;            // instances to place [>= 0]
    float minScale = 0.8f;    // [> 0]
    float maxScale = 1.2f;    // [>= minScale]
    float maxSlope = 30.0f;   // degrees; steeper ground gets none
    float minHeight = -1e9f;  // metres (world); lower ground gets none
    float maxHeight = 1e9f;   // metres (world); higher ground gets none
    float clearance = 0.0f;   // metres kept free around hunting-ground centres beyond their radius * 0.5
    std::string surface = "Untagged";
    bool collider = true;  // gets a physics collider and a navigation obstacle
};

struct MapData {
    std::string file;       // path it was loaded from (for messages and the nav cache key)
    std::string name;       // environment name as in GameFile ("Forest", "Snowy Mountains", ...)
    std::string sceneName;  // "Map_Forest", "Map_SnowyMountains", "Map_Savanna", "Map_Swamp"
    int environment = -1;   // environment number in GameFile [0 .. 3]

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

    // Ground height at a world x, z (terrain only).
    float GroundHeight(float x, float z) const { return terrain.HeightAt(x, z); }
};

// Reads a map file and generates its terrain and scenery. On failure returns false and `error`
// names the file and the problem ("content/maps/forest.xml: <terrain> seed: not a number").
bool LoadMapData(const std::string& file, MapData& out, std::string& error);
// The same from XML text already in memory; `file` is used in messages and as the cache key.
bool ParseMapData(const std::string& xmlText, const std::string& file, MapData& out, std::string& error);

// The four map files of GameFile's environments, in content/maps (environment 0 .. 3).
const std::vector<std::string>& MapSceneNames();
// "Map_Forest" for 0 ... "Map_Swamp" for 3; empty for an unknown environment.
std::string MapSceneName(int environment);
// Environment number of a map scene name, or -1.
int MapEnvironment(const std::string& sceneName);
// Path of the map file of an environment (content/maps/<name>.xml); empty for an unknown one.
std::string MapFilePath(int environment);
// Loads (and memoises for the run) the map of an environment or scene name. Null on failure, with
// `error` set; a failed file is tried again on the next call.
const MapData* FindMap(int environment, std::string& error);
const MapData* FindMapByScene(const std::string& sceneName, std::string& error);
// Forgets memoised maps (tests that edit map files).
void ClearMapCache();

}  // namespace scenes
