#pragma once
// The thermal look of one animal: on a thermal switch its skinned mesh takes a thermal material
// (one for the animals that count, another for the rest) and glowing organ markers show where
// the owed zone is (brain while a head kill is owed, lungs otherwise); when thermal goes off the
// animals that count get an outline instead. Sits on the animal's object.

#include "mission/CameraEffect.h"
#include "platform/object/GameObject.h"
#include "platform/render/Material.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace HX {

class AI;

class NightVision : public engine::Component {
  public:
    engine::Ref<engine::Transform> lungs;      // organ marker shown in thermal view
    engine::Ref<engine::Transform> brain;      // organ marker shown while a head kill is owed
    float outlineWidth = 1.0f;                 // written to the outline's "_OutlineWidth"
    engine::MaterialPtr outlineMat;            // outline pass laid over the animals that count
    engine::MaterialPtr outlineMaskMat;        // the outline's mask pass
    engine::MaterialPtr NightVisionMat;        // thermal material of the animals that count
    engine::MaterialPtr NightVisionNone;       // thermal material of the others
    engine::Ref<engine::Transform> extraMesh;  // optional: shown only in thermal view; no outline then
    engine::Ref<engine::SkinnedMeshRenderer> mainMesh;  // the first one in the children when unset

    const engine::MaterialPtr& outline() const { return outlineMat; }
    const engine::MaterialPtr& outlineMask() const { return outlineMaskMat; }
    const engine::MaterialPtr& nightVision() const { return NightVisionMat; }
    const engine::MaterialPtr& normal() const { return NightVisionNone; }

    // The animal counts for the mission.
    bool IsTarget() const;
    // A target while a head kill is still owed.
    bool IsBrain() const;
    // A target once no head kill is owed.
    bool IsLungs() const;

    void OnEnable() override;
    void OnDisable() override;

    // Subscribed to the mission controller's thermal switch while active.
    void SetNightVission(bool value);
    void OnNightVision();
    void OnOutline();
    void OnDeath();

  private:
    AI* Animal() const;

    ThermalSubscription subscription_;  // in GameController::thermal
};

}  // namespace HX
