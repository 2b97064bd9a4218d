#pragma once
// An animal of a mission. It walks the way points its level layout gives it, keeps its model
// aligned to the ground, reacts once in its life to one kind of alarm by fleeing along its escape
// points or charging the player, takes damage through its hit zones, dies, and reports kills and
// alarms to the mission controller. Its object also holds an animator and a navigation agent;
// the visual model is its first child.

#include <string>
#include <vector>

#include <memory>
#include "mission/BodyPart.h"
#include "mission/EnemyAlert.h"
#include "platform/object/Event.h"
#include "platform/object/GameObject.h"

namespace engine {
class Animator;
class AudioClip;
class NavAgent;
}  // namespace engine

namespace HX {

class AI : public engine::Component {
  public:
    std::string Name;                                     // display name in the scope HUD
    float Value = 100.0f;                                 // health; 100 again when the animal starts
    int ActionID = 0;                                     // bullet-camera shot set of this animal
    float WalkSpeed = 1.5f;                               // m/s, idle walk
    float RunSpeed = 3.5f;                                // m/s, flight and charge
    float AttackDistance = 5.0f;                          // metres: a charge's stopping distance
    std::shared_ptr<const engine::AudioClip> deathSound;  // played once on death, if set
    engine::Ref<engine::Animator> anim;                   // own object, found when the animal starts
    engine::Ref<engine::NavAgent> agent;                  // own object, found when the animal starts
    bool IsAlert = false;                                 // the animal has taken alarm
    bool IsAlive = true;                                  // false from death on
    bool IsTarget = true;                                 // counts for the mission (layout)
    bool IsRandomMove = false;                   // keeps walking back and forth after the first walk (layout)
    bool IsAttackPlayer = false;                 // charges the player on alarm instead of fleeing (layout)
    engine::Ref<engine::Transform> startTarget;  // first walk's destination (layout)
    engine::Ref<engine::Transform> nextTraget;   // the spawn point: back-and-forth return (layout)
    std::vector<engine::Ref<engine::Transform>> escapeTraget;  // flight path, in order (layout)
    EnemyAlert onAlert = EnemyAlert::No;                       // the alarm this animal reacts to (layout)
    OnTraget OnMove = OnTraget::GamePlay;                      // when the walk starts (layout)
    float MaxGroudSlopLimit = 0.35f;       // bound on the ground normal's x and z used for tilting [0 .. 1]
    float RayCastUpdateSeconds = 0.1f;     // seconds between ground probes [>= 0]
    uint32_t groundLayer = 1;              // layer mask of the ground probe (layer 0 only)
    int GroundTurningSpeed = 120;          // tilt interpolation rate, per second
    float RayCastUpdateTimer = 0.0f;       // seconds since the last successful probe
    engine::Vec3 SurfaceNormal{0.0f};      // last accepted ground normal (x and z clamped)
    float stoppingDistance = 0.0f;         // metres: arrival radius of the current destination
    engine::Ref<engine::Transform> Model;  // the tilted visual model; the first child when unset
    bool IsAttacking = false;              // a charge has reached its final approach
    bool UpdatingPosition = false;         // every arrival test re-aims the agent at the player
    engine::Vec3 targetPositon{0.0f};      // reserved

    static constexpr float Max = 100.0f;  // full health

    void Start() override;
    void OnDestroy() override;

    void Damage(float temp, engine::Vec3 hitPoint, BodyPart part);
    void OnActionCamera(bool active);
    void OnAlert(int index);
    void OnTragetMove(int index);

    bool IsReached();
    float Distance() const;
    engine::Quat GetGroundRotation();
    void SetAgent(engine::Vec3 target, float speed, float distance);
    void StartRotaton();

    engine::Routine OnStart();          // the walk: first walk, then back and forth
    engine::Routine OnAlertBehavior();  // charge or flight

    static void RegisterOperations(engine::OperationTable& ops);

  protected:
    bool AgentEnabled() const;
    bool AnimEnabled() const;
    void SetState(int state);
    void StopAgent();
    engine::Vec3 PlayerPosition() const;
    void LeaveAlert();
    void LeaveMove();

    // An event subscription id that a copy of the animal does not inherit.
    struct Subscription {
        uint32_t id = 0;  // 0 when not subscribed
        Subscription() = default;
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription&) { return *this; }
    };
    Subscription alertSubscription;  // in the controller's Alert event
    Subscription moveSubscription;   // in the controller's OnMove event
};

// Animator parameter identifiers, computed once from their names.
struct AIParameters {
    int Speed;   // float: 1 at walking speed, 2 at any other
    int State;   // int: 1 moving to a destination, 0 standing
    int Death;   // trigger
    int End;     // trigger: a charge reached the player
    int Attack;  // prepared; no behaviour sets it
    static const AIParameters& Get();
};

}  // namespace HX
