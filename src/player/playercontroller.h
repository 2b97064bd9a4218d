#pragma once
// The player's body. It walks, runs, crouches and jumps with a capsule mover (gravity, an
// optional ladder climb), steps out to the left or right spot beside the stand while "Left" or
// "Right" is held, toggles the thermal view, keeps the camera at standing or crouching height,
// drives the head and weapon animators, plays footsteps and landings, keeps the hit points (a
// long fall hurts) and ends the mission when an animal kills the player.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/MathTypes.h"
#include "platform/object/GameObject.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"

namespace engine {
class Animator;
class AudioSource;
class CharacterController;
namespace ui {
class Text;
}
}  // namespace engine

class playerrotate;
class camerarotate;
class weaponselector;

class playercontroller : public engine::Component {
  public:
    bool respondstoInput = true;               // movement input is applied
    engine::Ref<engine::Transform> mycamera;   // camera holder: height follows the stance, yaw gives forward
    engine::Ref<engine::Transform> reference;  // copies the camera's yaw; made when missing
    float jumpHeight = 2.0f;                   // metres per second upward given by a jump
    float jumpinterval = 1.5f;                 // seconds between jumps
    double nextjump = 1.2;                     // game time of the next allowed jump
    float maxhitpoints = 1000.0f;              // copied from hitpoints when created
    float hitpoints = 1000.0f;                 // kept in [0, maxhitpoints]
    bool IsShield = false;                     // damage is ignored
    engine::Ref<engine::ui::Text> healthtext;  // whole percentage of the hit points
    std::vector<engine::AudioClipPtr> hurtsounds;  // pain sounds; at least two
    engine::Ref<engine::GameObject> deathEffect;   // shown at death
    float alpha = 0.0f;                            // kept for the scene; nothing reads it
    engine::Ref<engine::Transform> recoilCamera;   // carries the pitch control
    float gravity = 20.0f;                         // metres per second squared, downward
    float rotatespeed = 4.0f;                      // kept for the scene; nothing reads it
    float speed = 4.0f;                            // metres per second now; normalspeed from the first frame
    float normalspeed = 4.0f;                      // walking
    float runspeed = 8.0f;                         // running
    float crouchspeed = 1.0f;                      // crouching
    float crouchHeight = 1.0f;                     // metres of capsule while crouched
    bool crouching = false;
    float normalHeight = 2.0f;                            // metres of capsule while standing
    float camerahighposition = 1.75f;                     // metres: camera height standing
    float cameralowposition = 0.9f;                       // metres: camera height crouched
    float cameranewpositionY = 0.0f;                      // this frame's camera height
    engine::Vec3 cameranewposition{0.0f};                 // this frame's camera local position
    float cameranextposition = 1.75f;                     // target camera height
    float dampTime = 2.0f;                                // seconds: damping of the animators' "speed"
    float moveAmount = 0.0f;                              // kept for the scene; nothing reads it
    float smoothSpeed = 2.0f;                             // kept for the scene; nothing reads it
    engine::Vec3 forward = engine::axis::Forward;         // horizontal forward of the camera's yaw
    engine::Vec3 moveDirection{0.0f};                     // metres per second handed to the mover
    engine::Vec3 right{1.0f, 0.0f, 0.0f};                 // horizontal right of forward
    float movespeed = 0.0f;                               // kept for the scene; nothing reads it
    engine::Vec3 localvelocity{0.0f};                     // the mover's velocity in the body's axes
    bool climbladder = false;                             // inside a ladder's volume (set by the volume)
    engine::Quat ladderRotation{1.0f, 0.0f, 0.0f, 0.0f};  // set by the volume; not read here
    engine::Vec3 ladderposition{0.0f};                    // the ladder point the climber is pulled to
    engine::Vec3 ladderforward{0.0f};                     // handed to the yaw control while climbing
    engine::Vec3 climbdirection{0.0f, 1.0f, 0.0f};        // "Vertical" moves along it
    float climbspeed = 2.0f;                              // metres per second
    bool canclimb = true;                             // false while crouched, reloading or cycling the bolt
    engine::Vec3 addVector{0.0f};                     // pull toward ladderposition
    bool running = false;                             // running or side-stepping: the rifle is lowered
    bool canrun = true;                               // not crouched
    engine::Ref<engine::AudioSource> myAudioSource;   // footstep loops, jump
    engine::Ref<engine::AudioSource> myAudioSource2;  // landing, leaving the ground, pain
    engine::AudioClipPtr walkloop;
    engine::AudioClipPtr runloop;
    engine::AudioClipPtr crouchloop;
    engine::AudioClipPtr climbloop;
    engine::AudioClipPtr jumpclip;
    engine::AudioClipPtr landclip;
    engine::Vec3 targetDirection{0.0f};  // normalised input direction
    bool canrun2 = true;                 // not crouched (second condition of running)
    bool hideselectedweapon = false;     // kept for the scene; nothing reads it
    engine::Vec3 targetVelocity{0.0f};   // input direction x speed
    float falldamage = 0.0f;             // hit points per second in the air, halved (x2 on landing)
    float airTime = 0.0f;                // seconds since the player left the ground
    float falltreshold = 2.0f;           // seconds in the air before a landing hurts
    bool prevGrounded = false;
    engine::Ref<engine::Transform> Deadplayer;  // kept for the scene; nothing reads it
    engine::Ref<engine::Transform> weaponroot;  // carries the weapon animator
    engine::Ref<engine::Animator> weaponanimator;
    engine::Ref<engine::Transform> head;  // carries the head animator
    engine::Ref<engine::Animator> headanimator;
    uint32_t mask = 0;  // layers that keep the player from standing up or crouching under them
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<playerrotate> rotatescript;
    engine::Ref<camerarotate> aimscript;
    engine::Ref<weaponselector> inventory;
    double nextcheck = 0.0;            // game time before which no landing sound plays again
    engine::Vec3 positionLeft{0.0f};   // the left side-step spot
    engine::Vec3 positionRight{0.0f};  // the right side-step spot
    float leftLength = 2.0f;           // metres to the left spot
    float rightLength = 2.0f;          // metres to the right spot
    float positionSpeed = 2.0f;        // metres per second of side step
    bool isLeftMove = false;
    bool isRightMove = false;
    engine::Vec3 tempMovePositon{0.0f};  // this frame's side-step target
    engine::Ray moveRay;                 // the last ground probe of the side step
    engine::RaycastHit moveHit;
    bool tempLeft = false;   // "Left" held this frame
    bool tempRight = false;  // "Right" held this frame
    double tempTime = 0.0;   // game time until which the side-step flags outlive a release

    // Hit points in percent; writing adds the value to the hit points.
    float Health() const { return maxhitpoints > 0.0f ? hitpoints / maxhitpoints * 100.0f : 0.0f; }
    void SetHealth(float value) { hitpoints += value; }
    bool IsMoving() const { return isLeftMove || isRightMove; }

    void Awake() override;
    void Start() override;
    void Update() override;

    void Damage(float damage);
    // An animal reached and killed the player: the mission is lost 0.75 s later.
    void OnDeath();
    // Turns the body toward the target for a second and tilts the view to it for two.
    void LookAtEnemy(engine::Transform* target);
    engine::Routine Looking(engine::Transform* target);
    void SetPosition();
    void MovePositon();
    void crouchcheck();

    // The whole percentage shown for these hit points, halves to even ("0" for 0.5 %, "2" for 1.5 %).
    static std::string HealthText(float hitpoints, float maxhitpoints);

    static void RegisterOperations(engine::OperationTable& ops);

  private:
    // The steps of Update, in order: side step (MovePositon), FaceCamera, then Climb on a ladder or
    // Stand/Fall, PickSpeed and ApplyInput, then MoveBody and Land.
    void FaceCamera();
    void Climb(float v, float moving);
    void Stand(float moving, double now);
    void Fall(float dt, double now);
    void PickSpeed();
    void ApplyInput();
    void MoveBody(bool grounded, float dt);
    void Land(double now);
    bool Grounded() const;
    void SetAnimators(bool grounded, float speedValue);
    void PlayLoop(const engine::AudioClipPtr& clip);
};
