#pragma once
// A walkable navigation mesh (Recast/Detour), built from a terrain grid and obstacles, or loaded
// from a baked blob. Queries return a status; nothing throws. One mesh is "current" at a time:
// agents walk on NavMesh::Current() (the map scene sets it when it loads and clears it on unload).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Heightfield.h"
#include "platform/math/MathTypes.h"

namespace engine {

// Something agents walk around: a vertical cylinder or a box, marked unwalkable in the mesh.
struct NavObstacle {
    Vec3 position{0.0f};     // world position of its foot
    float radius = 0.5f;     // metres (cylinder), or half the larger footprint side (box) [> 0]
    float height = 2.0f;     // metres [> 0]
    Vec2 halfExtents{0.0f};  // box half sizes along its yaw axes; zero = cylinder
    float yaw = 0.0f;        // degrees, box only
};

struct NavBuildSettings {
    float cellSize = 0.3f;            // metres per voxel across [> 0]
    float cellHeight = 0.2f;          // metres per voxel up [> 0]
    float agentHeight = 1.6f;         // metres of headroom an agent needs
    float agentRadius = 0.5f;         // metres kept from walls and obstacles [>= 0]
    float agentMaxClimb = 0.6f;       // metres of step an agent climbs
    float agentMaxSlope = 40.0f;      // degrees of walkable slope [0 .. 90]
    int tileSize = 128;               // voxels per tile side [16 .. 1024]
    float minUnwalkableWater = 0.4f;  // water deeper than this (metres) is not walkable
    int threads = 0;                  // tile builders; 0 = one per hardware thread
};

struct NavMeshInput {
    const Heightfield* terrain = nullptr;  // required
    std::vector<NavObstacle> obstacles;
    bool hasWater = false;
    float waterLevel = 0.0f;  // world height of the water surface
    NavBuildSettings settings;
};

enum class NavStatus { Ok, Failed, InvalidInput, OutOfMemory, CorruptData };

struct NavHit {
    Vec3 position{0.0f};  // the nearest point on the mesh
    float distance = 0.0f;
    bool hit = false;
};

class NavMesh {
  public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds from a terrain and obstacles (tiles in parallel). Replaces any previous mesh.
    NavStatus Build(const NavMeshInput& input);
    // A byte blob of the built mesh (tiles and parameters), for the cache; empty when not built.
    std::vector<uint8_t> Serialize() const;
    // Loads a blob made by Serialize. A blob that is truncated, from another version or otherwise
    // damaged gives CorruptData and leaves the mesh empty.
    NavStatus Deserialize(const std::vector<uint8_t>& blob);
    bool valid() const;
    int tileCount() const;
    int polygonCount() const;

    // Attaches the terrain the agents stand on (heights come from it instead of the coarse mesh).
    void SetGround(std::shared_ptr<const Heightfield> ground) { ground_ = std::move(ground); }
    const Heightfield* ground() const { return ground_.get(); }

    // The nearest point on the mesh within maxDistance of `source`.
    bool SamplePosition(Vec3 source, NavHit& hit, float maxDistance) const;
    // Height of the walking surface at the x, z of `position` (the attached ground when there is
    // one, else the mesh).
    float SurfaceHeight(Vec3 position) const;

    // The mesh agents walk on; null when no map is loaded.
    static NavMesh* Current();
    static void SetCurrent(std::shared_ptr<NavMesh> mesh);
    static std::shared_ptr<NavMesh> CurrentShared();

    struct Impl;
    Impl* impl() const { return impl_.get(); }

  private:
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<const Heightfield> ground_;
};

}  // namespace engine
