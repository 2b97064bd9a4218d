#include "player/genericShooter.h"

#include <algorithm>
#include <cmath>

#include "core/Controller.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/text/Log.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "player/ActionCamera.h"
#include "player/camerarotate.h"
#include "player/playercontroller.h"
#include "player/raycastfire.h"
#include "player/weaponselector.h"
#include "shop/WeaponComponent.h"

namespace {

// What sets the rifle's handling (its damage, clip, zoom and rate of fire come from the weapon's
// upgrade step and the prefab).
constexpr float kViewBlendRate = 10.0f;  // per second: how fast both cameras close on their field of view
constexpr float kPoseTurnRate = 3.0f;    // share of the turn to its pose per metre of its move step
constexpr float kAimAxisHeld = 0.1f;     // an "Aim" axis beyond this counts as held
constexpr double kGrenadeGap = 1.0;      // seconds of level time between two grenades
constexpr float kKickMin = 0.01f;        // metres the model jumps back at a shot, drawn from
constexpr float kKickMax = 0.05f;        //   [min, max]
constexpr double kBoltDelay = 0.3;       // seconds after a shot before the bolt is worked
constexpr double kAutoReloadDelay =
    0.5;  // seconds after a clip's last round before the rifle reloads by itself
constexpr float kBoltClipSpeed = 1.15f;      // playback speed of the bolt clip
constexpr double kBoltSeconds = 0.8;         // the bolt holds aim, switching and climbing this long
constexpr float kShellHiddenShare = 0.5f;    // the clip's shell is hidden for this share of the reload clip
constexpr double kReloadSwapShare = 0.5;     // the rounds go in at this share of the reload clip,
constexpr double kReloadRestShare = 0.6;     //   and the reload ends this share later
constexpr double kMuzzleFlashSeconds = 0.2;  // the flash shows this long per shot
constexpr double kScopeInSeconds = 0.2;      // the scope overlay comes up this long after the aim,
constexpr double kScopeOutSeconds = 0.05;    //   and goes this long after it ends
const engine::Vec3 kShellForce{30.0f, 80.0f, 0.0f};      // the ejected casing's push, in its own axes
const engine::Vec3 kShellTorque{500.0f, 20.0f, 800.0f};  // and its spin

double Now() {
    return engine::Time::time();
}

// No shot while the bullet camera plays (a silent shot could kill the flying bullet's target with
// a hit that does not qualify, or take its place as the target), nor once the hunt is decided.
bool ShotHeld() {
    return BulletCameraPlaying() || HX::MissionDecided();
}

}  // namespace

void genericShooter::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("doNormal", &genericShooter::doNormal);
    ops.Add("doRetract", &genericShooter::doRetract);
    ops.Add("pickAmmo", &genericShooter::pickAmmo);
    ops.Add("fire", &genericShooter::fire);
    ops.Add("reload", &genericShooter::reload);
}

void genericShooter::Awake() {
    if (auto* t = rayfirer.get()) weaponfirer = t->gameObject()->GetComponent<raycastfire>();
    if (auto* t = player.get()) playercontrol = t->gameObject()->GetComponent<playercontroller>();
    myanimation = gameObject()->GetComponentInChildren<engine::ClipPlayer>(true);
    if (auto* t = recoilCamera.get()) cameracontroller = t->gameObject()->GetComponent<camerarotate>();
}

void genericShooter::Start() {
    SetWeaponData();
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    clipSize = currentammo;
    if (auto* clips = myanimation.get()) clips->Stop();
    onstart();
    autoReload = false;
    HX::GameController* controller = HX::GameController::Instance();
    mainCamera = controller->mainCamera;
    controller->zoomValue = HX::GameController::kMaxZoom;
}

const HX::Weapon* genericShooter::GetDetail() const {
    auto* game = HX::Controller::Instance;
    if (!game || game->Weapons().empty()) return nullptr;
    return &game->GetWeapon(game->SelectedWeapon());
}

float genericShooter::aimFOV() const {
    return HX::GameController::Instance()->zoomValue;
}

void genericShooter::SetAimFOV(float value) {
    HX::GameController::Instance()->zoomValue = value;
}

void genericShooter::SetWeaponData() {
    if (auto* game = HX::Controller::Instance) {
        const int sel = game->SelectedWeapon();
        // GetWeapon falls back to the first weapon; only an exact match is the selected one.
        const HX::Weapon* w = nullptr;
        for (const HX::Weapon& candidate : game->Weapons())
            if (candidate.ID == sel) {
                w = &candidate;
                break;
            }
        if (w) {
            if (auto* skin = gameObject()->GetComponentInChildren<HX::WeaponComponent>(true))
                skin->SetSkins(HX::ShopWeaponIndex(sel));
            const HX::WeaponUpgrade& u = w->CurrentUpgrade();
            damage = u.Power;
            zoomValue = u.Zoom;
            clipSize = static_cast<int>(std::trunc(u.ClipSize));
            currentammo = clipSize;
            InfraredTime = u.InfraredTime;
        } else {
            engine::Log::Warning("genericShooter '" + gameObject()->name + "': no weapon with id " +
                                 std::to_string(sel) + "; the scene's numbers stay");
        }
    }
    tempFireRate = 0.0;
    HX::GameController::Instance()->SetThermal(InfraredTime);
}

void genericShooter::onstart() {
    if (auto* s = myAudioSource.get()) s->Stop();
    if (auto* s = fireAudioSource.get()) s->Stop();
    if (!weaponfirer.get()) {
        if (auto* t = rayfirer.get()) weaponfirer = t->gameObject()->GetComponent<raycastfire>();
    }
    if (auto* ray = weaponfirer.get()) {
        ray->range = range;
        ray->force = force;
        ray->damage = damage;
        ray->projectilecount = projectilecount;
        ray->inaccuracy = inaccuracy;
    }
    if (!inventory.get()) {
        if (auto* t = player.get()) inventory = t->gameObject()->GetComponent<weaponselector>();
        if (auto* selector = inventory.get()) selector->InitCurrentWeaponAmmo(clipSize);
    }
    ShowCrosshair(false);
    SetScope(false);
    if (auto* clips = myanimation.get()) clips->Stop();
    if (!isreloading) {
        engine::SetActiveIfAlive(clipShell, true);
        PlayOn(myAudioSource.get(), readySound);
        PlayClip(readyAnim);
        canaim = true;
        canfire = true;
        ShowCrosshair(true);
        if (ActionCamera::Instance) ActionCamera::Instance->BulletStartPoint = actionCameraStart;
    }
    if (auto* selector = inventory.get()) selector->ShowAmmo(currentammo, clipSize);
}

void genericShooter::doRetract() {
    PlayClip(hideAnim);
}

void genericShooter::pickAmmo(int inventoryAmmo) {
    ammo = inventoryAmmo;
    // A dry weapon may load the new reserve again.
    if (ammo > 0) canreload = true;
}

void genericShooter::Update() {
    const float dt = static_cast<float>(engine::Time::deltaTime());
    const double now = Now();
    weaponselector* selector = inventory.get();
    playercontroller* body = playercontrol.get();

    if (engine::Input::GetButton("Reload") && currentammo != clipSize && ammo > 0) reload();

    const float step = speed * dt;
    if (auto* ray = weaponfirer.get()) ray->inaccuracy = inaccuracy;

    const float fovBlend = std::min(1.0f, kViewBlendRate * dt);
    if (auto* cam = mainCamera.get()) cam->fieldOfView += (nextField - cam->fieldOfView) * fovBlend;
    if (auto* cam = weaponcamera.get()) cam->fieldOfView += (weaponnextfield - cam->fieldOfView) * fovBlend;

    if (selector) selector->currentammo = currentammo;

    if (selector && engine::Input::GetButton("ThrowGrenade") && !ClipPlaying() && selector->grenade > 0 &&
        canfire && engine::Time::timeSinceLevelLoad() > selector->lastGrenade + kGrenadeGap) {
        selector->lastGrenade = engine::Time::timeSinceLevelLoad();
        StartRoutine(setThrowGrenade());
    }
    if (engine::Input::GetButton("Melee") && !ClipPlaying() && canfire) StartRoutine(setMelee());

    const bool running = body && body->running;
    if (retract) {
        canaim = false;
        canfire = false;
        MoveToward(retractPos, step);
        FieldsToNormal();
    } else if (running) {
        canfire = false;
        MoveToward(runposition, step);
        wantedrotation = {runXrotation, runYrotation, 0.0f};
        FieldsToNormal();
    } else {
        canfire = true;
        wantedrotation = engine::Vec3(0.0f);
        const bool aimHeld = engine::Input::GetButton("Aim") || engine::Input::GetAxis("Aim") > kAimAxisHeld;
        if (aimHeld && canaim) {
            inaccuracy = spreadAim;
            MoveToward(aimposition, step);
            weaponnextfield = weaponaimFOV;
            nextField = HX::GameController::Instance()->zoomValue;
            if (auto* ray = weaponfirer.get()) ray->EnemyFinder();
        } else {
            inaccuracy = spreadNormal;
            MoveToward(normalposition, step);
            FieldsToNormal();
        }
    }

    engine::Transform* model = transform();
    model->SetLocalRotation(engine::math::Lerp(model->localRotation(), engine::math::Euler(wantedrotation),
                                               kPoseTurnRate * step));

    if (currentammo <= 0) {
        if (ammo <= 0) {
            canfire = false;
            canreload = false;
            if (engine::Input::GetButton("Fire1")) {
                auto* source = myAudioSource.get();
                if (source && !source->isPlaying() && emptySound) source->PlayOneShot(emptySound);
            }
        } else if (autoReload) {
            reload();
        }
    }

    if (isreloading || !canfire) {
        // A side step keeps the crosshair up: the view still points where the next shot goes.
        ShowCrosshair(!isreloading && !retract && body && body->IsMoving());
        SetScope(false);
        return;
    }

    const bool aimed = weaponnextfield == weaponaimFOV;
    ShowCrosshair(!aimed);
    SetScope(aimed);
    // Rising into the aim pose, the scope's eyepiece would fill the middle of the view as a black
    // disc in the moment before the scope shows (after every bolt cycle): past half way up, the
    // model is no longer drawn. Leaving the scope draws it again (SetScope).
    if (aimed && IsAim) {
        const float way = glm::length(normalposition - aimposition);
        auto* cam = weaponcamera.get();
        if (cam && glm::length(transform()->localPosition() - aimposition) < 0.5f * way)
            cam->cullingMask = engine::Layers::GetMask({"Nothing"});
    }

    if (currentammo >= 1 && now > tempFireRate && engine::Input::GetButton("Fire1") && !ShotHeld()) fire();
}

void genericShooter::fire() {
    if (ClipPlaying()) return;
    if (ShotHeld()) return;  // the flight owns the shot, or the hunt is over (see Update)
    tempFireRate = Now() + fireRate;
    HX::GameController::Instance()->shotsFired += 1;
    HX::GameController::Instance()->shotThroughScope = IsAim;
    if (auto* ray = weaponfirer.get()) ray->fire();

    if (BulletCameraPlaying()) {
        // The bullet camera plays its own shot; nothing else follows here.
        engine::Log::Debug("Action Camera");
        currentammo -= 1;
        return;
    }
    engine::Log::Debug(" Else");

    engine::Transform* model = transform();
    engine::Vec3 p = model->localPosition();
    p.z += engine::Random::Range(kKickMin, kKickMax);  // toward the shooter (+Z is back)
    model->SetLocalPosition(p);
    if (auto* body = playercontrol.get()) {
        if (auto* head = body->headanimator.get()) head->SetTrigger("Fire");
    }
    StartRoutine(flashthemuzzle());
    if (auto* source = fireAudioSource.get(); source && fireSound) source->PlayOneShot(fireSound);
    PlayClip(fireAnim, fireAnimSpeed);

    currentammo -= 1;
    if (currentammo > 0 && ammo >= 1) {
        After(kBoltDelay, [](genericShooter& s) { s.StartRoutine(s.ReadyFire()); });
    } else if (currentammo <= 0 && ammo >= 1) {
        if (autoReload)
            After(kBoltDelay, [](genericShooter& s) { s.StartRoutine(s.ReadyFire()); });
        else
            After(kAutoReloadDelay, [](genericShooter& s) {
                engine::Log::Debug("Im here");
                s.autoReload = true;
            });
    }

    StartRoutine(ejectshell(shellejectdelay));
    if (auto* selector = inventory.get()) selector->ShowAmmo(currentammo, clipSize);
}

engine::Routine genericShooter::ReadyFire() {
    if (auto* body = playercontrol.get()) body->canclimb = false;
    if (auto* selector = inventory.get()) selector->canswitch = false;
    isreloading = true;
    canaim = false;
    PlayOn(myAudioSource.get(), reloadSound);
    PlayClip(nextFire, kBoltClipSpeed);
    co_await engine::WaitForSeconds(kBoltSeconds);
    isreloading = false;
    canaim = true;
    if (auto* selector = inventory.get()) selector->canswitch = true;
    if (auto* body = playercontrol.get()) body->canclimb = true;
    autoReload = false;
}

void genericShooter::reload() {
    if (ClipPlaying() || !canreload || isreloading) return;
    engine::Log::Debug("3");
    const float length = ClipLength(reloadAnim);
    StartRoutine(setreload(length));
    StartRoutine(deactivateShell(length * kShellHiddenShare));
    PlayOn(myAudioSource.get(), reloadSound);
    PlayClip(reloadAnim);
}

engine::Routine genericShooter::setreload(float waitTime) {
    if (auto* body = playercontrol.get()) body->canclimb = false;
    if (auto* selector = inventory.get()) selector->canswitch = false;
    isreloading = true;
    canaim = false;
    co_await engine::WaitForSeconds(kReloadSwapShare * waitTime);

    // A fresh clip from the reserve; the cartridges left in the old one are not returned to it.
    const int take = std::min(clipSize, ammo);
    ammo -= take;
    currentammo = take;
    if (auto* selector = inventory.get()) {
        if (auto* current = selector->currentweapon.get()) current->totalAmmo = std::min(ammo, clipSize);
    }
    co_await engine::WaitForSeconds(kReloadRestShare * waitTime);

    isreloading = false;
    canaim = true;
    if (auto* selector = inventory.get()) selector->canswitch = true;
    if (auto* body = playercontrol.get()) body->canclimb = true;
    autoReload = false;
    if (auto* selector = inventory.get()) selector->ShowAmmo(currentammo, clipSize);
}

engine::Routine genericShooter::deactivateShell(float waitTime) {
    engine::SetActiveIfAlive(clipShell, false);
    co_await engine::WaitForSeconds(waitTime);
    engine::SetActiveIfAlive(clipShell, true);
}

engine::Routine genericShooter::ejectshell(float waitTime) {
    co_await engine::WaitForSeconds(waitTime);
    engine::GameObject* casing = shell.get();
    engine::Transform* at = shellPos.get();
    if (!casing || !at) co_return;
    engine::GameObject* copy = engine::Instantiate(*casing, at->position(), at->rotation());
    if (auto* body = copy->GetComponent<engine::Rigidbody>()) {
        body->AddRelativeForce(kShellForce);
        body->AddRelativeTorque(kShellTorque);
    }
}

engine::Routine genericShooter::flashthemuzzle() {
    if (auto* t = muzzlesmoke.get()) {
        if (auto* smoke = t->gameObject()->GetComponent<engine::ParticleSystem>()) smoke->Emit(1);
    }
    engine::SetActiveIfAlive(muzzle, true);
    co_await engine::WaitForSeconds(kMuzzleFlashSeconds);
    engine::SetActiveIfAlive(muzzle, false);
}

// The length of the clip set on an attachment's own clip player; 0 without one.
static double AttachmentClipLength(engine::Transform* attachment) {
    auto* clips =
        attachment ? attachment->gameObject()->GetComponentInChildren<engine::ClipPlayer>(true) : nullptr;
    engine::ClipState* state = clips ? clips->clip() : nullptr;
    return state ? state->length() : 0.0;
}

engine::Routine genericShooter::setThrowGrenade() {
    canfire = false;
    retract = true;
    engine::Transform* thrower = grenadethrower.get();
    if (thrower) {
        thrower->gameObject()->SetActive(true);
        thrower->gameObject()->BroadcastMessage("throwstuff");
    }
    co_await engine::WaitForSeconds(AttachmentClipLength(thrower));
    retract = false;
    canaim = true;
    canfire = true;
    engine::SetActiveIfAlive(grenadethrower, false);
}

engine::Routine genericShooter::setMelee() {
    engine::Transform* melee = meleeweapon.get();
    if (!melee || melee->gameObject()->activeSelf()) co_return;
    retract = true;
    canfire = false;
    melee->gameObject()->SetActive(true);
    melee->gameObject()->BroadcastMessage("melee");
    co_await engine::WaitForSeconds(AttachmentClipLength(melee));
    retract = false;
    canaim = true;
    canfire = true;
    engine::SetActiveIfAlive(meleeweapon, false);
}

void genericShooter::SetScope(bool active) {
    if (!isCanvasScope || active == IsAim) return;
    IsAim = active;
    // The callback reads IsAim when it runs, so a quick toggle ends in the latest state.
    After(active ? kScopeInSeconds : kScopeOutSeconds, [](genericShooter& s) {
        HX::GameController* controller = HX::GameController::Existing();
        if (!controller) return;
        if (auto* ui = controller->gameUI.get()) ui->SetScope(s.scopeIndex, s.IsAim);
        // Behind the scope the weapon model is not drawn ("Nothing": no layer, or one kept empty);
        // otherwise the weapon camera draws the rifle's layer.
        if (auto* cam = s.weaponcamera.get())
            cam->cullingMask = s.IsAim ? engine::Layers::GetMask({"Nothing"})
                                       : engine::Layers::GetMask({"FirstPersonWeapon"});
    });
}

bool genericShooter::ClipPlaying() const {
    auto* clips = myanimation.get();
    return clips && clips->isPlaying();
}

void genericShooter::PlayClip(const std::string& name, float clipSpeed) {
    auto* clips = myanimation.get();
    if (!clips || name.empty()) return;
    if (clipSpeed > 0.0f) {
        if (engine::ClipState* state = clips->State(name)) state->speed = clipSpeed;
    }
    clips->Play(name);
}

float genericShooter::ClipLength(const std::string& name) const {
    auto* clips = myanimation.get();
    const engine::ClipState* state = clips ? clips->State(name) : nullptr;
    return state ? state->length() : 0.0f;
}

void genericShooter::PlayOn(engine::AudioSource* source, const engine::AudioClipPtr& clip) {
    if (!source) return;
    source->clip = clip;
    source->loop = false;
    source->volume = 1.0f;
    if (clip) source->Play();
}

void genericShooter::ShowCrosshair(bool show) {
    if (auto* selector = inventory.get()) {
        if (auto* aim = selector->AIM.get()) aim->SetActive(show);
    }
}

void genericShooter::MoveToward(engine::Vec3 target, float step) {
    engine::Transform* model = transform();
    model->SetLocalPosition(engine::math::MoveTowards(model->localPosition(), target, step));
}

void genericShooter::FieldsToNormal() {
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
}

void genericShooter::After(double seconds, void (*fn)(genericShooter&)) {
    engine::Ref<genericShooter> self = this;
    engine::tween::DelayedCall(seconds, [self, fn] {
        if (genericShooter* s = self.get()) fn(*s);
    }).SetTarget(this);
}
