#pragma once
// The physics world: queries and settings. Built on Bullet; game code sees only these types.
// The world is stepped in the frame loop's Physics hook at the fixed step (0.02 s); the hook is
// installed when the first collider or body is enabled (again after FrameLoop::Reset).

#include <cstdint>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
  public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = 1e30f;

    // Whether ray casts report triggers when the call does not say (default true).
    static bool queriesHitTriggers;
    // Before every query and step, re-place non-static colliders from their transforms (default
    // true). Off: only at the physics step and on SyncTransforms().
    static bool autoSyncTransforms;

    static Vec3 gravity();
    static void SetGravity(Vec3 g);  // m/s², default (0, -9.81, 0)

    // The closest hit along the ray (direction need not be unit length; it is normalised), within
    // maxDistance metres, against colliders whose layer is in layerMask. A ray that starts inside a
    // collider does not hit that collider.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider the ray crosses, nearest first (one hit per collider).
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Colliders whose shape overlaps the sphere.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The point of `collider` nearest to `point`.
    static Vec3 ClosestPoint(Vec3 point, const Collider& collider);

    // Layer pairs whose colliders pass through each other and never report trigger overlaps.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Re-places every non-static collider and body from its transform now.
    static void SyncTransforms();
    // One physics step of `seconds` (the frame loop does this; tests may call it directly).
    static void Simulate(float seconds);

    // Statistics for tests and benchmarks.
    static int colliderCount();
    static int activeObjectCount();  // objects the step does work for (static geometry sleeps)
};

}  // namespace engine
