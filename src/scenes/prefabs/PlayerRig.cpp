#include "scenes/prefabs/PlayerRig.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Controller.h"
#include "core/GameTypes.h"
#include "mission/CameraEffect.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "player/TimedDestroy.h"
#include "player/camerarotate.h"
#include "player/genericShooter.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "player/raycastfire.h"
#include "player/weaponselector.h"
#include "scenes/models/RifleModels.h"
#include "scenes/prefabs/HudSprites.h"
#include "scenes/prefabs/ParticlePresets.h"
#include "shop/WeaponComponent.h"

namespace scenes {
namespace {

using engine::Vec3;

engine::AudioSource* Source(engine::GameObject* go) {
    auto* s = go->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    return s;
}

// ---- Clips ----

std::shared_ptr<engine::AnimationClip> Clip(const char* name, float length, engine::WrapMode wrap) {
    auto c = std::make_shared<engine::AnimationClip>(name);
    c->length = length;
    c->wrapMode = wrap;
    return c;
}

// The rifle's own motions on its model ("Rifle") and moving parts, below the shooter.
void RegisterRifleClips() {
    using engine::WrapMode;
    const Vec3 bolt{0.0f, 0.028f, 0.02f};
    const Vec3 magazine{0.0f, 0.0f, 0.0f};  // every rifle's mounts rest at its origin
    {  // The shot: the muzzle jumps and the rifle comes back into the shoulder.
        auto c = Clip("Rifle.Fire", 0.35f, WrapMode::Once);
        c->RotationKeyEuler("Rifle", 0.0f, {0, 0, 0});
        c->RotationKeyEuler("Rifle", 0.05f, {7, 0, -2});
        c->RotationKeyEuler("Rifle", 0.35f, {0, 0, 0});
        c->PositionKey("Rifle", 0.0f, {0, 0, 0});
        c->PositionKey("Rifle", 0.05f, {0, 0.01f, 0.04f});
        c->PositionKey("Rifle", 0.35f, {0, 0, 0});
        engine::AnimationClips::Register(c);
    }
    {  // The bolt cycle: handle up, bolt back and home again, the rifle canted a little.
        auto c = Clip("Rifle.Bolt", 0.6f, WrapMode::Once);
        c->RotationKeyEuler("Rifle/Bolt", 0.0f, {0, 0, 0});
        c->RotationKeyEuler("Rifle/Bolt", 0.1f, {0, 0, 70});
        c->RotationKeyEuler("Rifle/Bolt", 0.45f, {0, 0, 70});
        c->RotationKeyEuler("Rifle/Bolt", 0.55f, {0, 0, 0});
        c->PositionKey("Rifle/Bolt", 0.0f, bolt);
        c->PositionKey("Rifle/Bolt", 0.12f, bolt);
        c->PositionKey("Rifle/Bolt", 0.25f, bolt + Vec3(0, 0, 0.07f));
        c->PositionKey("Rifle/Bolt", 0.4f, bolt);
        c->RotationKeyEuler("Rifle", 0.0f, {0, 0, 0});
        c->RotationKeyEuler("Rifle", 0.2f, {0, 0, 12});
        c->RotationKeyEuler("Rifle", 0.6f, {0, 0, 0});
        engine::AnimationClips::Register(c);
    }
    {  // The reload: the rifle rolls over, the magazine drops out and a full one goes in.
        auto c = Clip("Rifle.Reload", 2.0f, WrapMode::Once);
        c->RotationKeyEuler("Rifle", 0.0f, {0, 0, 0});
        c->RotationKeyEuler("Rifle", 0.3f, {-12, 0, 28});
        c->RotationKeyEuler("Rifle", 1.6f, {-12, 0, 28});
        c->RotationKeyEuler("Rifle", 2.0f, {0, 0, 0});
        c->PositionKey("Rifle/MagazineMount", 0.0f, magazine);
        c->PositionKey("Rifle/MagazineMount", 0.3f, magazine);
        c->PositionKey("Rifle/MagazineMount", 0.6f, magazine + Vec3(0, -0.3f, 0.05f));
        c->PositionKey("Rifle/MagazineMount", 1.1f, magazine + Vec3(0, -0.3f, 0.05f));
        c->PositionKey("Rifle/MagazineMount", 1.4f, magazine);
        engine::AnimationClips::Register(c);
    }
    {  // Brought up from below.
        auto c = Clip("Rifle.Ready", 0.4f, WrapMode::Once);
        c->PositionKey("Rifle", 0.0f, {0, -0.3f, 0.1f});
        c->PositionKey("Rifle", 0.4f, {0, 0, 0});
        c->RotationKeyEuler("Rifle", 0.0f, {-35, 0, 0});
        c->RotationKeyEuler("Rifle", 0.4f, {0, 0, 0});
        engine::AnimationClips::Register(c);
    }
    {  // Lowered out of sight; the last pose holds.
        auto c = Clip("Rifle.Hide", 0.4f, WrapMode::Once);
        c->PositionKey("Rifle", 0.0f, {0, 0, 0});
        c->PositionKey("Rifle", 0.4f, {0, -0.35f, 0.1f});
        c->RotationKeyEuler("Rifle", 0.0f, {0, 0, 0});
        c->RotationKeyEuler("Rifle", 0.4f, {-40, 0, 0});
        engine::AnimationClips::Register(c);
    }
}

// A looping bob of the animated object itself: `drop` metres down twice per cycle, `sway` to the
// sides once.
std::shared_ptr<engine::AnimationClip> Bob(const char* name, float cycle, float drop, float sway) {
    auto c = Clip(name, cycle, engine::WrapMode::Loop);
    const float q = cycle / 4.0f;
    c->PositionKey("", 0.0f, {0, 0, 0});
    c->PositionKey("", q, {sway, -drop, 0});
    c->PositionKey("", 2 * q, {0, 0, 0});
    c->PositionKey("", 3 * q, {-sway, -drop, 0});
    c->PositionKey("", cycle, {0, 0, 0});
    c->Track("").interpolation = engine::KeyInterpolation::Smooth;
    return c;
}

void RegisterHeadAndWeaponClips() {
    using engine::WrapMode;
    engine::AnimationClips::Register(Bob("Head.Idle", 4.0f, 0.004f, 0.0f));
    engine::AnimationClips::Register(Bob("Head.Walk", 0.6f, 0.03f, 0.015f));
    engine::AnimationClips::Register(Bob("Head.Run", 0.4f, 0.05f, 0.03f));
    {
        auto c = Clip("Head.Air", 0.3f, WrapMode::Once);
        c->PositionKey("", 0.0f, {0, 0, 0});
        c->PositionKey("", 0.3f, {0, -0.02f, 0});
        engine::AnimationClips::Register(c);
    }
    {  // Recoil through the shoulder into the view.
        auto c = Clip("Head.Fire", 0.3f, WrapMode::Once);
        c->RotationKeyEuler("", 0.0f, {0, 0, 0});
        c->RotationKeyEuler("", 0.04f, {1.5f, 0, 0});
        c->RotationKeyEuler("", 0.3f, {0, 0, 0});
        engine::AnimationClips::Register(c);
    }
    {  // Falls to the ground on one side.
        auto c = Clip("Head.Death", 1.2f, WrapMode::ClampForever);
        c->PositionKey("", 0.0f, {0, 0, 0});
        c->PositionKey("", 1.2f, {0.2f, -1.35f, 0});
        c->RotationKeyEuler("", 0.0f, {0, 0, 0});
        c->RotationKeyEuler("", 1.2f, {-10, 0, 75});
        engine::AnimationClips::Register(c);
    }
    engine::AnimationClips::Register(Bob("Weapon.Idle", 3.0f, 0.003f, 0.002f));
    engine::AnimationClips::Register(Bob("Weapon.Walk", 0.6f, 0.012f, 0.01f));
    engine::AnimationClips::Register(Bob("Weapon.Run", 0.4f, 0.02f, 0.02f));
    {
        auto c = Clip("Weapon.Air", 0.3f, WrapMode::Once);
        c->PositionKey("", 0.0f, {0, 0, 0});
        c->PositionKey("", 0.15f, {0, 0.02f, 0});
        c->PositionKey("", 0.3f, {0, -0.01f, 0});
        engine::AnimationClips::Register(c);
    }
}

// ---- Effects ----

engine::GameObject* Effect(const char* name, const char* preset, engine::Transform* parent, float lifetime) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* p = go->AddComponent<engine::ParticleSystem>();
    ApplyParticlePreset(*p, preset);
    p->playOnAwake = true;
    go->AddComponent<TimedDestroy>()->lifetime = lifetime;
    return go;
}

// The flash at the muzzle: two crossed glowing quads along the barrel, shown 0.2 s per shot.
engine::GameObject* MuzzleFlash(engine::Transform* muzzle, int layer) {
    engine::MeshBuilder b;
    b.color = engine::Color32{255, 214, 120, 255};
    b.Quad({-0.05f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.14f});
    b.Quad({0.0f, -0.05f, 0.0f}, {0.0f, 0.1f, 0.0f}, {0.0f, 0.0f, -0.14f});
    static engine::MaterialPtr glow = [] {
        auto m = engine::Material::Create("Transparent", "MuzzleFlash");
        m->SetColor({1.0f, 0.9f, 0.6f, 0.85f});
        return m;
    }();
    engine::GameObject* go = engine::GameObject::Create("Flash", muzzle);
    go->layer = layer;
    go->AddComponent<engine::MeshRenderer>(b.Build("muzzle_flash"), glow);
    go->SetActive(false);
    return go;
}

// Wires a shooter to the rig's shared parts.
void Wire(genericShooter& s, engine::GameObject& player, engine::Transform& view, engine::Transform& rayfirer,
          engine::Camera& weaponCamera) {
    s.player = player.transform();
    s.recoilCamera = &view;
    s.rayfirer = &rayfirer;
    s.weaponcamera = &weaponCamera;
}

void SetupSniper(genericShooter& s, engine::GameObject& templates, int layer) {
    engine::GameObject* shooter = s.gameObject();
    // Sniper_1 stands for every weapon the player takes into a hunt; it carries the selected
    // weapon's own model.
    const int selected = HX::Controller::Instance ? HX::Controller::Instance->SelectedWeapon()
                                                  : static_cast<int>(HX::WeaponType::Sniper_1);
    const auto selectedType = static_cast<HX::WeaponType>(selected);
    const HX::WeaponType modelType =
        models::HasRifleModel(selectedType) ? selectedType : HX::WeaponType::Sniper_1;
    models::RifleModel rifle = models::BuildRifle(modelType, shooter->transform(), layer);

    auto* clips = shooter->AddComponent<engine::ClipPlayer>();
    clips->playAutomatically = false;
    for (const char* c : {"Rifle.Fire", "Rifle.Bolt", "Rifle.Reload", "Rifle.Ready", "Rifle.Hide"})
        clips->AddClip(c);
    s.fireAnim = "Rifle.Fire";
    s.nextFire = "Rifle.Bolt";
    s.reloadAnim = "Rifle.Reload";
    s.readyAnim = "Rifle.Ready";
    s.hideAnim = "Rifle.Hide";

    s.myAudioSource = Source(shooter);
    s.fireAudioSource = Source(shooter);
    s.fireSound = engine::SoundBank::Get("rifle_shot");
    s.readySound = engine::SoundBank::Get("rifle_bolt");
    s.reloadSound = engine::SoundBank::Get("rifle_reload");
    s.emptySound = engine::SoundBank::Get("dry_click");

    // Poses for the weapon camera's 32 degree view, from the rifle's own measures: the grip low
    // on the right, the scope on the line of sight when aimed, the barrel dipped across the body
    // when running.
    s.normalposition = rifle.poses.normal;
    s.aimposition = rifle.poses.aim;
    s.retractPos = {0.2f, -0.6f, -0.6f};
    s.runposition = rifle.poses.run;
    // Barrel down (positive pitch would raise it) and turned in toward the body, yet in view: a
    // side step counts as running, and the rifle must not vanish from the hands for it.
    s.runXrotation = -5.0f;
    s.runYrotation = 10.0f;
    s.speed = 1.6f;
    s.shellejectdelay = 0.05f;
    shooter->transform()->SetLocalPosition(s.normalposition);

    s.muzzle = MuzzleFlash(rifle.muzzle, layer)->transform();
    engine::GameObject* smoke = engine::GameObject::Create("Smoke", rifle.muzzle);
    smoke->layer = layer;
    ApplyParticlePreset(*smoke->AddComponent<engine::ParticleSystem>(), "MuzzleSmoke");
    s.muzzlesmoke = smoke->transform();
    s.clipShell = rifle.magazineMount;
    s.shellPos = rifle.shellPort;
    s.actionCameraStart = rifle.bulletStart;
    s.isCanvasScope = true;
    // The HUD's scope overlay is the selected rifle's own (Sniper_1 shows overlay 0, as its skin
    // is 0).
    s.scopeIndex = std::clamp(HX::ShopWeaponIndex(selected), 0, hud::kScopeStyles - 1);
    // Through the scope a shot lands within about a quarter of a degree of the reticle, so a
    // steady hold on a head at 30 m hits it; from the hip it goes anywhere near the crosshair.
    s.spreadAim = 0.004f;

    engine::GameObject* shell = models::BuildShell(templates.transform(), layer);
    auto* box = shell->AddComponent<engine::BoxCollider>();
    box->size = {0.013f, 0.013f, 0.072f};
    auto* body = shell->AddComponent<engine::Rigidbody>();
    body->mass = 1.0f;  // the eject push is sized for a body of 1 kg
    body->angularDrag = 0.95f;
    shell->AddComponent<TimedDestroy>()->lifetime = 3.0f;
    s.shell = shell;

    models::AddWeaponComponent(*shooter, rifle);
}

void SetupRay(raycastfire& ray, engine::GameObject& templates) {
    ray.mask = engine::Layers::GetMask({"Default", "Water", "AnimalZone", "Scenery"});
    ray.lungsMask = engine::Layers::GetMask({"Lungs"});
    ray.enemyMask = engine::Layers::GetMask({"AnimalZone"});
    engine::Transform* t = templates.transform();
    ray.impactnormal = Effect("ImpactDust", "Dust", t, 3.0f);
    ray.impactconcrete = ray.impactnormal;
    ray.impactnodecal = ray.impactnormal;
    ray.impactmetal = ray.impactnormal;
    ray.impactglass = ray.impactnormal;
    ray.impactmelee = ray.impactnormal;
    ray.impactwood = Effect("ImpactWood", "WoodChips", t, 3.0f);
    ray.impactwater = Effect("ImpactWater", "WaterSplash", t, 3.0f);
    ray.impactblood = Effect("ImpactBlood", "Blood", t, 3.0f);
}

}  // namespace

int FirstPersonWeaponLayer() {
    return std::max(0, engine::Layers::NameToLayer("FirstPersonWeapon"));
}

void RegisterPlayerClips() {
    if (engine::AnimationClips::Find("Rifle.Fire") && engine::AnimationClips::Find("Head.Walk")) return;
    RegisterRifleClips();
    RegisterHeadAndWeaponClips();
}

PlayerRig MakePlayerRig() {
    RegisterPlayerClips();
    const int weapons = FirstPersonWeaponLayer();
    PlayerRig rig;

    engine::GameObject* player = engine::GameObject::Create("Player");
    rig.root = player;
    player->layer = std::max(0, engine::Layers::NameToLayer("Player"));
    // Ejected cases do not knock against the player.
    engine::Physics::IgnoreLayerCollision(player->layer, weapons);
    auto* mover = player->AddComponent<engine::CharacterController>();
    mover->radius = 0.35f;
    mover->collisionMask = ~(engine::Layers::Bit(player->layer) | engine::Layers::Bit(weapons) |
                             engine::Layers::GetMask({"Lungs"}));

    auto* body = player->AddComponent<playercontroller>();
    rig.body = body;
    player->AddComponent<playerrotate>();
    auto* selector = player->AddComponent<weaponselector>();
    rig.selector = selector;
    body->myAudioSource = Source(player);
    body->myAudioSource2 = Source(player);
    body->walkloop = engine::SoundBank::Get("footstep_walk");
    body->runloop = engine::SoundBank::Get("footstep_run");
    body->crouchloop = engine::SoundBank::Get("footstep_crouch");
    body->climbloop = engine::SoundBank::Get("footstep_climb");
    body->jumpclip = engine::SoundBank::Get("jump");
    body->landclip = engine::SoundBank::Get("land");
    for (const char* hurt : {"hurt_0", "hurt_1", "hurt_2"})
        body->hurtsounds.push_back(engine::SoundBank::Get(hurt));
    body->falldamage = 10.0f;
    body->mask = engine::Layers::GetMask({"Default", "Scenery"});
    selector->myaudioSource = Source(player);
    selector->switchsound = engine::SoundBank::Get("weapon_switch");

    engine::GameObject* templates = engine::GameObject::Create("Templates", player->transform());
    templates->SetActive(false);  // copies are made of them; they never run themselves

    engine::GameObject* holder = engine::GameObject::Create("CameraHolder", player->transform());
    holder->transform()->SetLocalPosition({0.0f, body->camerahighposition, 0.0f});
    body->mycamera = holder->transform();

    engine::GameObject* head = engine::GameObject::Create("Head", holder->transform());
    head->AddComponent<engine::Animator>()->SetController("PlayerHead");
    body->head = head->transform();

    engine::GameObject* viewObject = engine::GameObject::Create("ViewCamera", head->transform());
    viewObject->tag = "MainCamera";
    auto* view = viewObject->AddComponent<engine::Camera>();
    view->fieldOfView = 65.0f;
    view->nearClipPlane = 0.1f;
    view->cullingMask = HX::kNormalViewMask;
    viewObject->AddComponent<engine::AudioListener>();
    viewObject->AddComponent<camerarotate>();
    body->recoilCamera = viewObject->transform();
    rig.view = view;

    engine::GameObject* rayObject = engine::GameObject::Create("RayFirer", viewObject->transform());
    auto* ray = rayObject->AddComponent<raycastfire>();
    SetupRay(*ray, *templates);
    rig.ray = ray;

    engine::GameObject* weaponCameraObject =
        engine::GameObject::Create("WeaponCamera", viewObject->transform());
    auto* weaponCamera = weaponCameraObject->AddComponent<engine::Camera>();
    weaponCamera->depth = 1.0f;
    weaponCamera->clearFlags = engine::Camera::ClearFlags::Depth;
    weaponCamera->fieldOfView = 32.0f;
    weaponCamera->nearClipPlane = 0.02f;
    weaponCamera->farClipPlane = 10.0f;
    weaponCamera->cullingMask = engine::Layers::Bit(weapons);
    ray->weaponcamera = weaponCamera;
    rig.weaponCamera = weaponCamera;

    engine::GameObject* weaponRoot = engine::GameObject::Create("WeaponRoot", viewObject->transform());
    weaponRoot->AddComponent<engine::Animator>()->SetController("WeaponBob");
    body->weaponroot = weaponRoot->transform();

    // One shooter per weapon kind, in kind order; only Sniper_1 carries a model, as it stands for
    // every weapon the player can take into a hunt.
    for (int kind = static_cast<int>(HX::WeaponType::Pistol);
         kind <= static_cast<int>(HX::WeaponType::Sniper_6); ++kind) {
        const auto type = static_cast<HX::WeaponType>(kind);
        engine::GameObject* go =
            engine::GameObject::Create(HX::WeaponTypeName(type), weaponRoot->transform());
        go->layer = weapons;
        auto* shooter = go->AddComponent<genericShooter>();
        shooter->Type = type;
        Wire(*shooter, *player, *viewObject->transform(), *rayObject->transform(), *weaponCamera);
        if (type == HX::WeaponType::Sniper_1) {
            SetupSniper(*shooter, *templates, weapons);
            rig.rifle = shooter;
        }
        selector->weapons.push_back(shooter);
    }
    return rig;
}

}  // namespace scenes
