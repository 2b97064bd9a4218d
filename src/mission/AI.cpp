#include "mission/AI.h"

#include <algorithm>
#include <cmath>

#include "menu/SoundController.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "platform/anim/Animator.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/text/Log.h"
#include "platform/time/Time.h"
#include "player/ActionCamera.h"
#include "player/playercontroller.h"

namespace HX {

using engine::Vec3;

namespace {

// What sets an animal's manner in the hunt (its speeds and attack reach come from animals.xml).
constexpr float kWaypointReach = 0.3f;   // metres: a walk, home or escape point counts as reached
constexpr int kRestMinSeconds = 6;       // an idle walker rests at each end of its walk for a whole
constexpr int kRestMaxSeconds = 10;      //   number of seconds drawn from [min, max)
constexpr double kEscapeLegDelay = 0.3;  // seconds a fleeing animal runs before it checks arrival
constexpr float kBrakeShare = 0.5f;      // the agent brakes to a halt at this share of the arrival radius
constexpr float kChargeSlack = 2.0f;     // metres beyond the attack distance at which the charge lunges
constexpr float kLungeReach = 0.5f;      // the lunge ends at this share of the attack distance
constexpr float kLungeAnimSpeed = 0.1f;  // the attack clip's speed during the lunge (slow motion)
constexpr float kLungeSlowdown = 7.0f;   // the charge's speed is divided by this for the lunge
constexpr float kProbeLift = 0.25f;      // metres above the feet where the ground probe starts
constexpr float kProbeLength = 2.0f;     // metres the ground probe reaches down

}  // namespace

const AIParameters& AIParameters::Get() {
    static const AIParameters ids{
        engine::Animator::StringToHash("Speed"),  engine::Animator::StringToHash("State"),
        engine::Animator::StringToHash("Death"),  engine::Animator::StringToHash("End"),
        engine::Animator::StringToHash("Attack"),
    };
    return ids;
}

void AI::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnActionCamera", &AI::OnActionCamera);
    ops.Add("OnAlert", &AI::OnAlert);
    ops.Add("OnTragetMove", &AI::OnTragetMove);
}

void AI::Start() {
    Value = Max;
    IsAlive = true;
    anim = gameObject()->GetComponent<engine::Animator>();
    agent = gameObject()->GetComponent<engine::NavAgent>();
    StartRotaton();
    GameController* controller = GameController::Instance();
    engine::Ref<AI> self(this);
    alertSubscription.id = controller->Alert.Add([self](int index) {
        if (auto* a = self.get()) a->OnAlert(index);
    });
    moveSubscription.id = controller->OnMove.Add([self](int index) {
        if (auto* a = self.get()) a->OnTragetMove(index);
    });
    // Starts the walk of animals that walk during the intro.
    OnTragetMove(static_cast<int>(OnTraget::GamePlay));
}

void AI::OnDestroy() {
    LeaveAlert();
    LeaveMove();
}

void AI::LeaveAlert() {
    if (alertSubscription.id == 0) return;
    if (auto* controller = GameController::Existing()) controller->Alert.Remove(alertSubscription.id);
    alertSubscription.id = 0;
}

void AI::LeaveMove() {
    if (moveSubscription.id == 0) return;
    if (auto* controller = GameController::Existing()) controller->OnMove.Remove(moveSubscription.id);
    moveSubscription.id = 0;
}

bool AI::AgentEnabled() const {
    auto* a = agent.get();
    return a && a->enabled();
}

bool AI::AnimEnabled() const {
    auto* a = anim.get();
    return a && a->enabled();
}

void AI::SetState(int state) {
    if (auto* a = anim.get()) a->SetInteger(AIParameters::Get().State, state);
}

void AI::StopAgent() {
    if (AgentEnabled()) agent->Stop();
}

Vec3 AI::PlayerPosition() const {
    auto* controller = GameController::Existing();
    auto* player = controller ? controller->playerController.get() : nullptr;
    return player ? player->transform()->position() : transform()->position();
}

void AI::StartRotaton() {
    if (!Model.get() && transform()->childCount() > 0) Model = transform()->GetChild(0);
    RayCastUpdateTimer = 1.0f;  // forces a probe now
    if (auto* model = Model.get()) model->SetRotation(GetGroundRotation());
}

engine::Quat AI::GetGroundRotation() {
    RayCastUpdateTimer += static_cast<float>(engine::Time::deltaTime());
    engine::Transform* self = transform();
    if (RayCastUpdateTimer >= RayCastUpdateSeconds) {
        engine::RaycastHit hit;
        const Vec3 origin = self->position() + engine::axis::Up * kProbeLift;
        if (engine::Physics::Raycast(origin, -self->up(), hit, kProbeLength, groundLayer) &&
            hit.transform() != self) {
            RayCastUpdateTimer = 0.0f;
            const float limit = MaxGroudSlopLimit;
            SurfaceNormal = Vec3(std::clamp(hit.normal.x, -limit, limit), hit.normal.y,
                                 std::clamp(hit.normal.z, -limit, limit));
        }
        // A miss keeps the timer running, so the next call probes again.
    }
    // Before the first accepted probe the normal is zero: no tilt (FromToRotation gives identity).
    return engine::math::FromToRotation(engine::axis::Up, SurfaceNormal) * self->rotation();
}

bool AI::IsReached() {
    if (!AgentEnabled()) return true;
    if (auto* model = Model.get()) {
        const float t = std::min(1.0f, static_cast<float>(engine::Time::deltaTime()) * GroundTurningSpeed);
        model->SetRotation(engine::math::Slerp(model->rotation(), GetGroundRotation(), t));
    }
    engine::NavAgent* a = agent.get();
    if (UpdatingPosition) a->SetDestination(PlayerPosition());
    if (!a->hasPath()) return false;
    return a->remainingDistance() < stoppingDistance && a->pathStatus() == engine::NavPathStatus::Complete;
}

float AI::Distance() const {
    if (!AgentEnabled()) {
        engine::Log::Debug("Distance :0");
        return 0.0f;
    }
    return glm::distance(agent->destination(), transform()->position());
}

void AI::SetAgent(Vec3 target, float speed, float distance) {
    if (!AgentEnabled() || !AnimEnabled() || !agent->isOnNavMesh()) return;
    engine::NavAgent* a = agent.get();
    a->isStopped = false;
    stoppingDistance = distance;
    // The agent brakes to a halt well inside the arrival radius, so the strict test of IsReached
    // is met once it stands.
    a->stoppingDistance = distance * kBrakeShare;
    a->speed = speed;
    a->SetDestination(target);
    const AIParameters& ids = AIParameters::Get();
    anim->SetInteger(ids.State, 1);
    anim->SetFloat(ids.Speed, speed == WalkSpeed ? 1.0f : 2.0f);
}

void AI::OnTragetMove(int index) {
    if (index != static_cast<int>(OnMove)) return;
    if (startTarget.get()) StartRoutine(OnStart());
    LeaveMove();
}

engine::Routine AI::OnStart() {
    auto reached = [this] { return IsReached(); };
    if (auto* start = startTarget.get()) SetAgent(start->position(), WalkSpeed, kWaypointReach);
    co_await engine::WaitUntil(reached);
    StopAgent();
    SetState(0);
    if (!IsRandomMove || !AgentEnabled()) co_return;
    co_await engine::WaitForSeconds(engine::Random::Range(kRestMinSeconds, kRestMaxSeconds));
    if (auto* home = nextTraget.get()) SetAgent(home->position(), WalkSpeed, kWaypointReach);
    co_await engine::WaitUntil(reached);
    StopAgent();
    SetState(0);
    co_await engine::WaitForSeconds(engine::Random::Range(kRestMinSeconds, kRestMaxSeconds));
    StartRoutine(OnStart());
}

void AI::OnAlert(int index) {
    if (!IsAlive || index != static_cast<int>(onAlert)) return;
    IsAlert = true;
    StopAllRoutines();
    StartRoutine(OnAlertBehavior());
    // One alarm per life.
    LeaveAlert();
}

engine::Routine AI::OnAlertBehavior() {
    auto reached = [this] { return IsReached(); };
    if (IsAttackPlayer && AgentEnabled()) {
        UpdatingPosition = true;
        SetAgent(PlayerPosition(), RunSpeed, AttackDistance);
        co_await engine::WaitUntil(
            [this] { return IsReached() && Distance() < AttackDistance + kChargeSlack; });
        if (AgentEnabled()) {
            anim->SetTrigger(AIParameters::Get().End);
            anim->speed = kLungeAnimSpeed;
            agent->speed = agent->speed / kLungeSlowdown;
            auto* controller = GameController::Instance();
            if (auto* player = controller->playerController.get()) player->LookAtEnemy(transform());
            if (auto* ui = controller->gameUI.get()) ui->CancelAim();
            IsAttacking = true;
            stoppingDistance = AttackDistance * kLungeReach;
            agent->stoppingDistance = stoppingDistance * kBrakeShare;
        }
        co_await engine::WaitUntil(reached);
        if (AgentEnabled()) {
            if (auto* player = GameController::Instance()->playerController.get()) player->OnDeath();
            agent->Stop();
        }
        SetState(0);
        StopAllRoutines();
        co_return;
    }
    for (size_t i = 0;; ++i) {
        if (i >= escapeTraget.size() || !IsAlive || !AnimEnabled()) {
            SetState(0);
            // A target that got away fails the mission; frozen for the bullet camera it does not.
            if (IsTarget && IsAlive && !BulletCameraPlaying())
                GameController::Instance()->OnGameEnd(0.0f, false, EndReason::TargetEscaped);
            StopAllRoutines();
            co_return;
        }
        if (auto* point = escapeTraget[i].get()) SetAgent(point->position(), RunSpeed, kWaypointReach);
        co_await engine::WaitForSeconds(kEscapeLegDelay);
        co_await engine::WaitUntil(reached);
    }
}

void AI::Damage(float temp, Vec3 hitPoint, BodyPart part) {
    if (!IsAlive) return;  // no hit marker on a dead animal either
    GameController* mission = GameController::Instance();
    mission->shotsHit += 1;
    Value -= temp;
    if (Value <= 0.0f) {
        StopAllRoutines();
        if (auto* a = anim.get()) a->speed = 1.0f;
        if (auto* a = agent.get()) a->SetEnabled(false);
        IsAlive = false;
        if (auto* a = anim.get()) a->SetTrigger(AIParameters::Get().Death);
        if (deathSound) {
            if (auto* sound = SoundController::Instance) sound->PlaySound2(deathSound);
        }
        // The kill is reported before the alarms, so the last target's outcome is decided
        // before the other animals react.
        GameController* controller = mission;
        if (IsTarget) {
            // Recorded before the kill is counted: the kill that ends the mission is the decisive one.
            controller->hasDecisiveShot = true;
            controller->decisivePart = part;
            if (auto* view = controller->mainCamera.get())
                controller->decisiveDistance = glm::length(hitPoint - view->transform()->position());
            controller->EnemyKilled(part);
            controller->OnAlert(EnemyAlert::OnTargetDeath);
        }
        controller->OnAlert(EnemyAlert::OnDeath);
    }
    if (auto* ui = mission->gameUI.get()) ui->ShowHitEffect(part);
}

void AI::OnActionCamera(bool active) {
    if (auto* a = agent.get()) a->SetEnabled(!active);
    if (auto* a = anim.get()) a->SetEnabled(!active);
}

}  // namespace HX
