#pragma once
// A path follower on the current navigation mesh. Each frame (its Update) it steers its transform
// along the path corners: it accelerates up to `speed`, turns toward its heading at angularSpeed,
// slows down to stop within stoppingDistance, and keeps its feet on the surface. A destination off
// the mesh gives a partial path to the nearest reachable point. Paths are planned at once when a
// destination is set. Enabled agents avoid each other (see NavAvoidance.h): a walking agent steers
// around the others near it and never comes closer to one than their two radii.

#include <vector>

#include <cstdint>

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

namespace engine {

class NavMesh;
namespace nav_avoidance {
struct Crowd;
}

enum class NavPathStatus { Complete, Partial, Invalid };

class NavAgent final : public Component {
  public:
    float speed = 3.5f;             // metres per second, top speed [>= 0]
    float acceleration = 8.0f;      // m/s² [> 0]
    float angularSpeed = 120.0f;    // degrees per second the body turns toward its heading [>= 0]
    float stoppingDistance = 0.0f;  // metres from the destination where it stops [>= 0]
    float radius = 0.5f;            // metres: others keep out of this disc from its next step [> 0]
    float baseOffset = 0.0f;        // metres between the surface and the transform's origin
    bool updatePosition = true;     // the agent moves the transform
    bool updateRotation = true;     // the agent turns the transform toward its heading
    bool autoBraking = true;        // slows down before the destination
    bool avoidOthers = true;        // steers around other agents and never steps into their discs

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Plans a path to `target`. False when the agent is off the mesh or no path was found (the
    // path status is then Invalid).
    bool SetDestination(Vec3 target);
    // Where the current path ends (the nearest reachable point for a partial path), or the last
    // requested destination when there is no path.
    Vec3 destination() const { return destination_; }
    bool isStopped = false;  // true halts the agent where it is (the path is kept)
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }
    void ResetPath();

    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    // Metres left along the path corners (0 without a path).
    float remainingDistance() const;
    NavPathStatus pathStatus() const { return status_; }
    bool isOnNavMesh() const;
    Vec3 velocity() const { return velocity_; }
    // Where the agent last put itself on the mesh (without the base offset); the transform's
    // position until it has. Cheap: no walk up the transform hierarchy.
    Vec3 footPosition() const;
    Vec3 nextPosition() const;
    const std::vector<Vec3>& corners() const { return corners_; }
    // Moves the agent to a point (snapped to the mesh); clears the path. False off the mesh.
    bool Warp(Vec3 position);

  private:
    friend struct nav_avoidance::Crowd;
    bool Snap();   // Place, then tells the avoidance grid
    bool Place();  // puts the agent on the mesh under its transform
    void CutToVisibleCorner(Vec3 pos);
    std::vector<Vec3> corners_;  // path corners still ahead, the last is the path's end
    Vec3 destination_{0.0f};
    Vec3 velocity_{0.0f};
    NavPathStatus status_ = NavPathStatus::Invalid;
    float speedNow_ = 0.0f;          // m/s along the path
    Vec3 placed_{0.0f};              // where the agent last put itself (a moved transform re-snaps)
    uint64_t poly_ = 0;              // the mesh polygon under the agent
    const NavMesh* mesh_ = nullptr;  // the mesh poly_ belongs to (compared, never dereferenced stale)
    bool hasPath_ = false;
    bool onMesh_ = false;
    int crowdSlot_ = -1;        // its place among the avoiding agents, -1 while it takes no part
    double lookedAt_ = -1e30;   // game time the agent last looked around for others
    bool lookSteered_ = false;  // whether it then chose to steer ...
    Vec3 lookVelocity_{0.0f};   // ... and at what velocity (m/s)
};

}  // namespace engine
