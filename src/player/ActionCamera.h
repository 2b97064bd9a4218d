#pragma once
// The bullet camera of a mission scene. The ray caster hands it the decisive shot (the hit zone,
// the hit point, the damage) and sets IsPlay; on its next frame it launches the bullet rig from
// the rifle's start point, turns the player's view camera off and switches the HUD to its action
// screen. The bullet rig flies, lands, applies the shot and ends the mission as won. It runs at
// most once per loaded scene: the launched bullet is never cleared.

#include "platform/audio/AudioClip.h"
#include "platform/math/MathTypes.h"
#include "platform/object/GameObject.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine
namespace HX {
class BodyComponent;
}
class BulletTravel;

class ActionCamera : public engine::Component {
  public:
    static inline ActionCamera* Instance = nullptr;  // the bullet camera of the current scene

    bool IsPlay = false;                              // a bullet-camera shot is pending or flying
    engine::Ref<engine::GameObject> Bullet;           // the bullet rig, inactive until launched
    engine::Ref<engine::Transform> BulletStartPoint;  // handed over by the shooter when it is ready
    engine::Ref<engine::GameObject> BulletParticles;  // template: muzzle effect at the start point
    engine::Ref<engine::Camera> MainCamera;           // the view camera, off while the bullet flies
    engine::Ref<HX::BodyComponent> TargetPoint;       // the hit zone the bullet flies to
    engine::AudioClipPtr fireSound;                   // the launch shot
    engine::Ref<BulletTravel> bulletTravel;           // the launched bullet's component
    engine::Vec3 TargetHitPoint{0.0f};                // the ray's hit point on the zone
    float weaponDamage = 0.0f;                        // applied on arrival
    engine::Ref<engine::AudioSource> audioSource;     // this object's own source
    engine::Ref<engine::GameObject> currentBullet;    // the bullet once launched; never cleared

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    engine::Routine Spawnbullet();

    static void RegisterOperations(engine::OperationTable& ops);

  private:
    bool warned = false;  // a shot without a bullet rig is reported once
};

// ActionCamera.Instance.IsPlay: a bullet-camera shot is pending or flying (false without one).
bool BulletCameraPlaying();
