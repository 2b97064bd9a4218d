#pragma once
// The thermal view on the player's camera rig: while thermal is on the main camera leaves out
// the weapon layer, a second camera draws the thermal picture at the same zoom, and a tinted
// overlay fades in (on real time, so the fade completes while the game is paused).

#include <cstdint>

#include "platform/object/Component.h"
#include "platform/render/Material.h"
#include "platform/time/Routine.h"

namespace engine {
class Camera;
}

namespace HX {

// Main camera culling masks (bit n = layer n). Thermal leaves out layer 14. Neither holds the
// held rifle's layer "FirstPersonWeapon" (16): the weapon camera draws it.
inline constexpr uint32_t kNormalViewMask = 0xFE37u;   // layers 0-2, 4, 5, 9-15
inline constexpr uint32_t kThermalViewMask = 0xBE37u;  // the same without layer 14

// A subscription id that a copy of a component does not inherit (a template's copy subscribes
// for itself when it becomes active).
struct ThermalSubscription {
    uint32_t id = 0;  // 0 when not subscribed
    ThermalSubscription() = default;
    ThermalSubscription(const ThermalSubscription&) {}
    ThermalSubscription& operator=(const ThermalSubscription&) { return *this; }
};

class CameraEffect : public engine::Component {
  public:
    bool m_Enable = false;                    // thermal is on
    engine::Ref<engine::Camera> nightCamera;  // drawn during thermal view
    engine::Ref<engine::Camera> mainCamera;   // the player's view camera
    engine::MaterialPtr nightMaterial;        // overlay whose colour alpha is faded
    float materialAlpha = 0.6f;               // overlay alpha when on [0 .. 1]

    static constexpr double kFadeRate = 3.0;  // per real second: the fade lasts a third of a second

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Subscribed to the mission controller's thermal switch while active.
    void OnNightVision(bool value);
    engine::Routine NightMaterial(bool active);

  private:
    ThermalSubscription subscription_;  // in GameController::thermal
};

}  // namespace HX
