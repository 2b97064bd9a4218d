#include "player/playercontroller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "mission/GameController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "player/camerarotate.h"
#include "player/genericShooter.h"
#include "player/playerrotate.h"
#include "player/weaponselector.h"

namespace {

constexpr float kEpsilon = 0.00001f;

// What sets the player's movement feel (the speeds, heights, jump and gravity are the prefab's fields).
constexpr float kStepSoundShare = 0.1f;       // footsteps play once the body moves at this share of its speed
constexpr float kLadderPullDeadZone = 0.05f;  // metres from the ladder point inside which the pull stops
constexpr float kRunStartSpeed = 0.5f;        // metres per second forward before "Fire2" makes a run
constexpr float kCameraHeightRate = 4.0f;     // per second: the camera's ease to the stance's height
constexpr float kSideStepAnimSpeed = 6.0f;    // the animators' "speed" during a side step
constexpr float kAnimatorDampStep = 0.1f;     // seconds the animators' "speed" damping advances a frame
constexpr float kFallHurtFactor = 2.0f;       // a long fall hurts airTime x falldamage x this on landing
constexpr double kLandSoundGap = 0.8;         // seconds at least between two landing sounds
constexpr double kSideStepHold = 0.3;         // seconds a released "Left"/"Right" keeps the step going
constexpr float kSideStepReach = 0.4f;        // metres from the side spot at which the step stops
constexpr float kSideProbeOffset = 0.5f;      // metres to the stepping side where the ground is probed
constexpr float kHeadroom = 2.2f;             // metres of free space overhead to crouch or stand up
constexpr float kPainPitchMin = 0.9f;         // a pain sound's pitch, drawn from
constexpr float kPainPitchSpread = 0.1f;      //   [min, min + spread]
constexpr float kDeathToLoss = 0.75f;         // seconds from the player's death to the lost mission
constexpr double kLookHold = 2.0;             // seconds the view stays tilted to a charging animal

void PlayOnce(engine::AudioSource* source, const engine::AudioClipPtr& clip) {
    if (source && clip) source->PlayOneShot(clip);
}

}  // namespace

void playercontroller::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnDeath", &playercontroller::OnDeath);
    ops.Add("Damage", &playercontroller::Damage);
}

void playercontroller::Awake() {
    if (auto* t = weaponroot.get()) weaponanimator = t->gameObject()->GetComponent<engine::Animator>();
    if (auto* t = head.get()) headanimator = t->gameObject()->GetComponent<engine::Animator>();
    controller = gameObject()->GetComponent<engine::CharacterController>();
    rotatescript = gameObject()->GetComponent<playerrotate>();
    inventory = gameObject()->GetComponent<weaponselector>();
    if (auto* t = recoilCamera.get()) aimscript = t->gameObject()->GetComponent<camerarotate>();
    maxhitpoints = hitpoints;
    // Buttons held from the scene before (the previous hunt's HUD) must not fire or step here.
    for (const char* button : {"Fire1", "Aim", "Left", "Right"}) engine::Input::SetButton(button, false);
}

void playercontroller::Start() {
    speed = normalspeed;
    if (auto* effect = deathEffect.get()) effect->SetActive(false);
    cameranextposition = camerahighposition;
    SetPosition();
}

void playercontroller::SetPosition() {
    engine::Transform* body = transform();
    positionLeft = body->position() - body->right() * leftLength;
    positionRight = body->position() + body->right() * rightLength;
}

bool playercontroller::Grounded() const {
    // A body without a mover stands where it is placed.
    auto* mover = controller.get();
    return mover ? mover->isGrounded() : true;
}

void playercontroller::Update() {
    const float dt = static_cast<float>(engine::Time::deltaTime());
    const double now = engine::Time::time();
    engine::CharacterController* mover = controller.get();

    MovePositon();
    FaceCamera();

    const float h = engine::Input::GetAxisRaw("Horizontal");
    const float v = engine::Input::GetAxisRaw("Vertical");
    localvelocity = transform()->InverseTransformDirection(mover ? mover->velocity() : engine::Vec3(0.0f));
    // The share of the present speed the body moves at (footsteps play from kStepSoundShare up).
    const float moving = speed > 0.0f ? glm::length(localvelocity) / speed : 0.0f;
    const bool grounded = Grounded();

    if (climbladder && !grounded && canclimb) {
        Climb(v, moving);
    } else {
        if (auto* yawControl = rotatescript.get()) yawControl->climbing = false;
        const engine::Vec3 wish = right * h + forward * v;
        targetDirection = glm::length(wish) < kEpsilon ? engine::Vec3(0.0f) : glm::normalize(wish);
        if (grounded)
            Stand(moving, now);
        else
            Fall(dt, now);
        PickSpeed();
        ApplyInput();
    }

    MoveBody(grounded, dt);
    Land(now);
    hitpoints = std::clamp(hitpoints, 0.0f, maxhitpoints);
    if (auto* label = healthtext.get()) label->text = HealthText(hitpoints, maxhitpoints);
}

// The walking axes follow the camera's yaw, kept on the reference object.
void playercontroller::FaceCamera() {
    engine::Transform* body = transform();
    if (!reference.get()) {
        engine::GameObject* made = engine::GameObject::Create("PlayerReference", body->gameObject()->scene());
        reference = made->transform();
    }
    engine::Transform* cam = mycamera.get();
    const float yaw = (cam ? cam : body)->eulerAngles().y;
    reference->SetRotation(engine::math::Euler(0.0f, yaw, 0.0f));
    forward = reference->forward();
    // Horizontal right of forward (forward is -Z, so right is (-z, 0, x)).
    right = {-forward.z, 0.0f, forward.x};
}

// On a ladder: "Vertical" climbs along climbdirection while the body is pulled to the ladder.
void playercontroller::Climb(float v, float moving) {
    engine::AudioSource* steps = myAudioSource.get();
    airTime = 0.0f;
    crouching = false;
    if (steps) {
        if (moving >= kStepSoundShare) {
            if (steps->clip != climbloop || !steps->isPlaying()) {
                steps->clip = climbloop;
                steps->loop = true;
                if (climbloop) steps->Play();
            }
        } else {
            steps->Stop();
        }
    }
    const engine::Vec3 toLadder = ladderposition - transform()->position();
    addVector = glm::length(toLadder) > kLadderPullDeadZone ? glm::normalize(toLadder) : engine::Vec3(0.0f);
    if (auto* yawControl = rotatescript.get()) {
        yawControl->climbing = true;
        yawControl->ladderforward = ladderforward;
    }
    targetDirection = engine::math::Normalize(climbdirection * v) + addVector;
    moveDirection = targetDirection * climbspeed;
}

// On the ground: the stance sets the capsule and the camera height, "Jump" leaves the ground and
// the footsteps follow the pace.
void playercontroller::Stand(float moving, double now) {
    engine::CharacterController* mover = controller.get();
    engine::AudioSource* steps = myAudioSource.get();
    airTime = 0.0f;
    if (engine::Input::GetButtonDown("Crouch")) crouchcheck();
    const float height = crouching ? crouchHeight : normalHeight;
    canrun = canrun2 = canclimb = !crouching;
    if (mover) {
        mover->center = {0.0f, height / 2.0f, 0.0f};
        mover->height = height;
    }
    cameranextposition = crouching ? cameralowposition : camerahighposition;

    const bool jump = engine::Input::GetButton("Jump") && now > nextjump;
    if (jump) {
        nextjump = now + jumpinterval;
        moveDirection.y = jumpHeight;
        PlayOnce(steps, jumpclip);
        if (crouching) crouchcheck();  // a jump stands a crouched player up
    }
    for (engine::Animator* a : {weaponanimator.get(), headanimator.get()})
        if (a) a->SetBool("jump", jump);

    if (steps) {
        if (moving >= kStepSoundShare) {
            const engine::AudioClipPtr& loop =
                speed == runspeed ? runloop : (speed == crouchspeed ? crouchloop : walkloop);
            PlayLoop(loop);
        } else {
            steps->Pause();
        }
    }
}

// In the air: gravity pulls, no jump is allowed until jumpinterval after landing, no steps sound.
void playercontroller::Fall(float dt, double now) {
    airTime += dt;
    moveDirection.y -= gravity * dt;
    nextjump = now + jumpinterval;
    if (auto* steps = myAudioSource.get()) steps->Pause();
}

// Running ("Fire2" while moving forward), crouching or walking; a side step counts as running.
void playercontroller::PickSpeed() {
    // The body's forward is -Z, so moving forward reads as a negative local z.
    if (engine::Input::GetButton("Fire2") && canrun && canrun2 && -localvelocity.z > kRunStartSpeed) {
        speed = runspeed;
        running = true;
    } else if (crouching) {
        speed = crouchspeed;
        running = false;
    } else {
        speed = normalspeed;
        running = isLeftMove || isRightMove;
    }
}

void playercontroller::ApplyInput() {
    if (respondstoInput) {
        targetVelocity = targetDirection * speed;
        moveDirection.x = targetVelocity.x;
        moveDirection.z = targetVelocity.z;
    } else {
        moveDirection.x = 0.0f;
        moveDirection.z = 0.0f;
    }
}

// Eases the camera to the stance's height, feeds the animators and moves the capsule.
void playercontroller::MoveBody(bool grounded, float dt) {
    engine::Transform* cam = mycamera.get();
    if (cam) {
        const engine::Vec3 p = cam->localPosition();
        cameranewpositionY = p.y + (cameranextposition - p.y) * std::min(1.0f, kCameraHeightRate * dt);
        cameranewposition = {p.x, cameranewpositionY, p.z};
    }
    SetAnimators(grounded, IsMoving() ? kSideStepAnimSpeed : glm::length(localvelocity));
    if (cam) cam->SetLocalPosition(cameranewposition);
    if (auto* mover = controller.get()) mover->Move(moveDirection * dt);
}

// Leaving the ground and landing: the sounds, and the hurt of a long fall.
void playercontroller::Land(double now) {
    engine::AudioSource* steps = myAudioSource.get();
    const bool groundedNow = Grounded();
    if (!groundedNow && prevGrounded) PlayOnce(myAudioSource2.get(), jumpclip);
    if (groundedNow && !prevGrounded) {
        if (airTime > falltreshold) Damage(airTime * falldamage * kFallHurtFactor);
        if ((!steps || !steps->isPlaying()) && now > nextcheck) {
            PlayOnce(myAudioSource2.get(), landclip);
            nextcheck = now + kLandSoundGap;
        }
    }
    prevGrounded = groundedNow;
}

void playercontroller::SetAnimators(bool grounded, float speedValue) {
    for (engine::Animator* a : {weaponanimator.get(), headanimator.get()}) {
        if (!a) continue;
        a->SetBool("grounded", grounded);
        a->SetFloat("speed", speedValue, dampTime, kAnimatorDampStep);
    }
}

void playercontroller::PlayLoop(const engine::AudioClipPtr& clip) {
    engine::AudioSource* steps = myAudioSource.get();
    if (!steps) return;
    if (steps->clip != clip) {
        steps->Stop();
        steps->clip = clip;
    }
    if (steps->isPlaying() || !clip) return;
    steps->loop = true;
    if (steps->isPaused())
        steps->UnPause();
    else
        steps->Play();
}

void playercontroller::MovePositon() {
    const double now = engine::Time::time();
    const float dt = static_cast<float>(engine::Time::deltaTime());
    tempLeft = engine::Input::GetButton("Left");
    tempRight = engine::Input::GetButton("Right");

    HX::GameController* mission = HX::GameController::Instance();
    if (mission->thermalTime > 0.0f && engine::Input::GetButtonDown("Thermal"))
        mission->SetThermal(!mission->isThermal);

    if (tempRight) {
        isRightMove = true;
        isLeftMove = tempLeft;
        tempTime = now + kSideStepHold;
    } else if (tempLeft) {
        isRightMove = false;
        isLeftMove = true;
        tempTime = now + kSideStepHold;
    } else if (now > tempTime) {
        // A released button keeps the step going for up to kSideStepHold.
        isLeftMove = isRightMove = false;
        tempTime = now + kSideStepHold;
    }

    engine::Vec3 spot;
    if (isLeftMove)
        spot = positionLeft;
    else if (isRightMove)
        spot = positionRight;
    else
        return;

    engine::Transform* body = transform();
    const engine::Vec3 position = body->position();
    tempMovePositon = {spot.x, position.y, spot.z};
    const float d = engine::math::Distance(tempMovePositon, position);
    if (d <= kSideStepReach) {
        isLeftMove = isRightMove = false;  // back next frame while the button is held
        return;
    }
    const engine::Vec3 side = body->right() * kSideProbeOffset;
    moveRay.origin = position + body->up() + (isLeftMove ? -side : side);
    moveRay.direction = -body->up();
    const uint32_t defaultLayers = ~engine::Layers::Bit(engine::Layers::NameToLayer("Ignore Raycast"));
    if (engine::Physics::Raycast(moveRay.origin, moveRay.direction, moveHit, engine::Physics::kInfinity,
                                 defaultLayers))
        tempMovePositon.y = moveHit.point.y;
    const float f = std::min(1.0f, dt * positionSpeed / d);
    body->SetPosition(position + (tempMovePositon - position) * f);
}

void playercontroller::crouchcheck() {
    // Crouching and standing up both need free space overhead.
    if (!engine::Physics::Raycast(transform()->position(), engine::axis::Up, kHeadroom, mask))
        crouching = !crouching;
}

void playercontroller::Damage(float damage) {
    engine::AudioSource* source = myAudioSource.get();
    engine::AudioSource* pain = myAudioSource2.get();
    if ((!source || !source->isPlaying()) && hitpoints >= 0.0f && hurtsounds.size() >= 2 && pain) {
        const int i = engine::Random::Range(1, static_cast<int>(hurtsounds.size()));
        pain->clip = hurtsounds[static_cast<size_t>(i)];
        pain->pitch = kPainPitchMin + kPainPitchSpread * engine::Random::Value();
        pain->loop = false;
        if (pain->clip) pain->Play();
        // The clip just played waits in slot 0, so it is never picked twice in a row.
        std::swap(hurtsounds[0], hurtsounds[static_cast<size_t>(i)]);
    }
    if (!IsShield) hitpoints -= damage;
}

void playercontroller::OnDeath() {
    // A hunt already won is not lost to a charge that arrives before the results.
    if (auto* c = HX::GameController::Existing(); c && c->IsGameEnd && c->IsGameWin) return;
    if (auto* effect = deathEffect.get()) effect->SetActive(true);
    if (auto* selector = inventory.get()) {
        if (auto* weapon = selector->currentweapon.get()) weapon->doRetract();
    }
    hitpoints = 0.0f;
    if (auto* a = headanimator.get()) a->SetTrigger("Death");
    HX::GameController::Instance()->OnGameEnd(kDeathToLoss, false, HX::EndReason::Attacked);
}

void playercontroller::LookAtEnemy(engine::Transform* target) {
    if (!target) return;
    if (auto* yawControl = rotatescript.get()) yawControl->SetTargetRotation(target);
    engine::Transform* cam = mycamera.get();
    camerarotate* pitchControl = aimscript.get();
    if (!cam || !pitchControl) return;
    // The pitch from the camera to a point above the target, in the camera parent's axes.
    const engine::Vec3 look = target->position() + transform()->up() - cam->position();
    engine::Transform* frame = cam->parent();
    const engine::Vec3 local = frame ? frame->InverseTransformDirection(look) : look;
    const float horizontal = std::sqrt(local.x * local.x + local.z * local.z);
    const float pitch = std::atan2(local.y, horizontal) * engine::math::Rad2Deg;
    pitchControl->delay = engine::Time::time() + kLookHold;
    pitchControl->rotationY = pitch;  // positive looks up
}

engine::Routine playercontroller::Looking(engine::Transform* target) {
    engine::Ref<engine::Transform> followed = target;
    while (engine::Transform* t = followed.get()) {
        LookAtEnemy(t);
        co_await engine::NextFrame();
    }
    StopAllRoutines();
}

std::string playercontroller::HealthText(float hitpoints, float maxhitpoints) {
    if (maxhitpoints <= 0.0f) return "0";
    // Multiplied first, so whole tenths of a percent stay exact and halves go to even.
    const double percent = static_cast<double>(hitpoints) * 100.0 / static_cast<double>(maxhitpoints);
    return std::to_string(static_cast<long long>(std::nearbyint(percent)));
}
