#pragma once
// The rifle in the player's hands during a hunt: its poses (rest, aimed, running, retracted), the
// two camera fields of view, the scope overlay, the fire cadence, clip and reserve, the bolt
// cycle after each shot, the reload, and the shot's sound, flash and ejected case. The shot's
// rays are cast by the ray caster on the line of sight, which the shooter feeds with its numbers.
// One shooter per weapon model; the weapon selector keeps the Sniper_1 one active, and it takes
// the selected weapon's numbers and skin.
//
// Times are game time: they stretch under the bullet camera's slow motion and stop in the pause.

#include <string>

#include "core/GameTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/math/MathTypes.h"
#include "platform/object/GameObject.h"

namespace engine {
class AudioSource;
class Camera;
class ClipPlayer;
}  // namespace engine
namespace HX {
struct Weapon;
}

class raycastfire;
class playercontroller;
class weaponselector;
class camerarotate;

class genericShooter : public engine::Component {
  public:
    HX::WeaponType Type = HX::WeaponType::Sniper_1;  // which weapon this shooter stands for
    int totalAmmo = 0;                  // per-weapon count kept by the selector; nothing shows it
    engine::Vec3 normalposition{0.0f};  // local position at rest
    engine::Vec3 aimposition{0.0f};     // local position while aiming
    engine::Vec3 retractPos{0.0f};      // local position while retracted (grenade, melee)
    float normalFOV = 65.0f;            // degrees: view camera when not aiming
    float weaponnormalFOV = 32.0f;      // degrees: weapon camera when not aiming
    float weaponaimFOV = 20.0f;         // degrees: weapon camera while aiming; equal target = aimed
    float speed = 1.0f;                 // units per second toward the pose; rotation blends at 3x
    engine::Ref<engine::AudioSource> myAudioSource;    // ready, reload and empty sounds
    engine::Ref<engine::AudioSource> fireAudioSource;  // the shot
    engine::AudioClipPtr emptySound;                   // dry click with clip and reserve empty
    engine::AudioClipPtr fireSound;
    engine::AudioClipPtr readySound;
    engine::AudioClipPtr reloadSound;  // the reload and the bolt cycle
    int projectilecount = 1;           // rays per shot [>= 0]
    float inaccuracy = 0.02f;          // current spread; spreadNormal or spreadAim each frame
    float spreadNormal = 0.08f;        // spread when not aiming
    float spreadAim = 0.02f;           // spread while aiming
    float force = 500.0f;              // newtons pushed into a rigid body that a ray hits
    float damage = 50.0f;              // per ray; replaced by the upgrade step's Power
    float range = 100.0f;              // metres of ray
    float recoil = 1.0f;               // kept for the scene; nothing reads it
    std::string fireAnim;              // clip names on the model's clip player
    float fireAnimSpeed = 1.1f;        // playback speed of the fire clip
    std::string reloadAnim;            // its length sets the reload timing
    std::string readyAnim;
    std::string nextFire;  // the bolt cycle's clip
    std::string hideAnim;
    engine::Ref<engine::GameObject> shell;        // template of the ejected case, with a rigid body
    engine::Ref<engine::Transform> shellPos;      // where cases are made
    float shellejectdelay = 0.0f;                 // seconds between the shot and the case
    int ammo = 200;                               // reserve cartridges outside the clip
    int currentammo = 20;                         // cartridges in the clip
    int clipSize = 20;                            // clip capacity
    float fireRate = 0.5f;                        // seconds between two shots at least
    engine::Ref<engine::Transform> muzzle;        // flash shown for 0.2 s per shot
    engine::Ref<engine::Transform> muzzlesmoke;   // carries an emitter; one particle per shot
    engine::Ref<engine::Transform> clipShell;     // the magazine; hidden in the first half of a reload
    engine::Ref<engine::Camera> weaponcamera;     // draws the weapon model
    engine::Ref<engine::Transform> recoilCamera;  // carries the pitch control
    float runXrotation = 20.0f;                   // degrees of tilt about X while running
    float runYrotation = 0.0f;                    // degrees about Y while running
    engine::Vec3 runposition{0.0f};               // local position while running
    float nextField = 0.0f;                       // degrees: target of the view camera
    float weaponnextfield = 0.0f;                 // degrees: target of the weapon camera
    double tempFireRate = 0.0;                    // game time before which no shot fires
    engine::Vec3 wantedrotation{0.0f};            // degrees: target local rotation of the model
    bool canaim = true;
    bool canfire = true;
    bool canreload = true;
    bool retract = false;                              // held in the retracted pose
    bool isreloading = false;                          // a reload or a bolt cycle runs
    engine::Ref<engine::Transform> grenadethrower;     // shown during a grenade action
    engine::Ref<engine::Transform> meleeweapon;        // shown during a melee action
    engine::Ref<engine::Transform> rayfirer;           // carries the ray caster
    engine::Ref<engine::Transform> player;             // carries the player and the selector
    engine::Ref<raycastfire> weaponfirer;              // resolved from rayfirer
    engine::Ref<playercontroller> playercontrol;       // resolved from player
    engine::Ref<weaponselector> inventory;             // resolved from player when first ready
    engine::Ref<camerarotate> cameracontroller;        // resolved from recoilCamera
    engine::Ref<engine::ClipPlayer> myanimation;       // resolved: the model's clip player
    bool autoReload = false;                           // set 0.5 s after the last cartridge of a clip
    engine::Ref<engine::Camera> mainCamera;            // the mission's view camera
    float zoomValue = 0.0f;                            // the upgrade step's Zoom; stored only
    float InfraredTime = 20.0f;                        // seconds of thermal view of the weapon
    bool isCanvasScope = false;                        // aiming shows a HUD scope overlay
    int scopeIndex = 0;                                // which overlay
    engine::Ref<engine::Transform> actionCameraStart;  // where the bullet camera's bullet starts
    bool IsAim = false;                                // the scope overlay is on or switching on

    void Awake() override;
    void Start() override;
    void Update() override;

    // The selected weapon's record; null without game data. Nothing in the hunt reads it.
    const HX::Weapon* GetDetail() const;
    // The mission's aim field of view (the controller's zoomValue).
    float aimFOV() const;
    void SetAimFOV(float value);

    void fire();
    void reload();
    void onstart();
    void doNormal() { onstart(); }
    void doRetract();
    void pickAmmo(int inventoryAmmo);
    void SetScope(bool active);
    void SetWeaponData();

    engine::Routine ReadyFire();
    engine::Routine setreload(float waitTime);
    engine::Routine deactivateShell(float waitTime);
    engine::Routine ejectshell(float waitTime);
    engine::Routine flashthemuzzle();
    engine::Routine setThrowGrenade();
    engine::Routine setMelee();

    static void RegisterOperations(engine::OperationTable& ops);

  private:
    bool ClipPlaying() const;
    void PlayClip(const std::string& name, float clipSpeed = -1.0f);
    float ClipLength(const std::string& name) const;
    void PlayOn(engine::AudioSource* source, const engine::AudioClipPtr& clip);
    void ShowCrosshair(bool show);
    void MoveToward(engine::Vec3 target, float step);
    void FieldsToNormal();
    // A delayed call on the tween clock that acts on this shooter while it exists.
    void After(double seconds, void (*fn)(genericShooter&));
};
