#pragma once
// Keeps a model that sits under a moving parent tilted to the ground below it, turning toward the
// ground's slope at a bounded rate.

#include <cstdint>

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

namespace HX {

class GroundSet final : public engine::Component {
  public:
    engine::Vec3 SurfaceNormal{0.0f};        // last accepted ground normal (x and z clamped)
    float MaxNormalAngle = 0.35f;            // bound on the normal's x and z [0 .. 1]
    float RayCastUpdateSeconds = 0.1f;       // seconds between ground probes [>= 0]
    float RayCastUpdateTimer = 0.0f;         // seconds since the last successful probe
    float DestinationAdjustedAngle = 0.0f;   // reserved
    uint32_t AlignmentLayerMask = 1;         // layers the probe hits (layer 0 only)
    int StationaryTurningSpeedCombat = 120;  // degrees per second

    void Update() override;
};

}  // namespace HX
