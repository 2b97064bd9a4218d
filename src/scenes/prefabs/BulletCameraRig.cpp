#include "scenes/prefabs/BulletCameraRig.h"

#include <cmath>
#include <memory>

#include "mission/CameraEffect.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/ParticleSystem.h"
#include "player/ActionCamera.h"
#include "player/BulletDetail.h"
#include "player/BulletTravel.h"
#include "player/TimedDestroy.h"
#include "scenes/models/RifleModels.h"
#include "scenes/prefabs/ParticlePresets.h"

namespace scenes {
namespace {

using engine::Vec3;

std::shared_ptr<engine::AnimationClip> Clip(const char* name, float length, engine::WrapMode wrap) {
    auto c = std::make_shared<engine::AnimationClip>(name);
    c->length = length;
    c->wrapMode = wrap;
    return c;
}

engine::AudioSource* Source(engine::GameObject* go) {
    auto* s = go->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    return s;
}

}  // namespace

// The mover sits in the rig's frame: the bullet at the origin flying along -Z. The camera looks
// along the mover's -Z, so a yaw of a turns it to look along (-sin a, 0, -cos a).
void RegisterBulletCameraClips() {
    if (engine::AnimationClips::Find("BulletCam.Orbit")) return;
    using engine::WrapMode;
    {  // Out of the muzzle: close behind the bullet.
        auto c = Clip("BulletCam.Launch", 0.4f, WrapMode::Once);
        c->PositionKey("", 0.0f, {0.0f, 0.08f, 0.7f});
        c->PositionKey("", 0.4f, {0.0f, 0.05f, 0.35f});
        c->RotationKeyEuler("", 0.0f, {0, 0, 0});
        engine::AnimationClips::Register(c);
    }
    {  // The chase from behind, with a slow weave.
        auto c = Clip("BulletCam.Behind", 2.0f, WrapMode::Loop);
        for (int i = 0; i <= 4; ++i) {
            const float t = 0.5f * static_cast<float>(i);
            const float s = std::sin(t * engine::math::Pi);
            c->PositionKey("", t, {0.03f * s, 0.05f + 0.01f * s, 0.35f});
            c->RotationKeyEuler("", t, {0, 0, 4.0f * s});
        }
        engine::AnimationClips::Register(c);
    }
    {  // The side track: level with the bullet on its right, drifting from ahead to behind.
        auto c = Clip("BulletCam.Side", 3.0f, WrapMode::PingPong);
        c->PositionKey("", 0.0f, {0.45f, 0.03f, -0.15f});
        c->PositionKey("", 3.0f, {0.45f, 0.03f, 0.2f});
        c->RotationKeyEuler("", 0.0f, {0, 90.0f - 18.0f, 0});
        c->RotationKeyEuler("", 3.0f, {0, 90.0f + 24.0f, 0});
        engine::AnimationClips::Register(c);
    }
    {  // The orbit: once round the bullet every four seconds, looking in at it.
        auto c = Clip("BulletCam.Orbit", 4.0f, WrapMode::Loop);
        for (int i = 0; i <= 8; ++i) {
            const float a = 45.0f * static_cast<float>(i);
            const float r = a * engine::math::Deg2Rad;
            c->PositionKey("", 0.5f * static_cast<float>(i), {0.5f * std::sin(r), 0.06f, 0.5f * std::cos(r)});
            c->RotationKeyEuler("", 0.5f * static_cast<float>(i), {0, a, 0});
        }
        engine::AnimationClips::Register(c);
    }
    {  // The arrival: the rig has stopped short of the animal; the camera backs off and rises to
       // watch the impact just ahead of it.
        auto c = Clip("BulletCam.Hit", 2.5f, WrapMode::ClampForever);
        c->PositionKey("", 0.0f, {0.0f, 0.05f, 0.35f});
        c->PositionKey("", 2.5f, {0.7f, 0.45f, 1.3f});
        c->RotationKeyEuler("", 0.0f, {0, 0, 0});
        c->RotationKeyEuler("", 2.5f, {-13.0f, 22.0f, 0});
        engine::AnimationClips::Register(c);
    }
}

ActionCamera* MakeBulletCameraRig(engine::Camera* view) {
    RegisterBulletCameraClips();

    engine::GameObject* cameraObject = engine::GameObject::Create("ActionCamera");
    Source(cameraObject);
    auto* bulletCamera = cameraObject->AddComponent<ActionCamera>();
    bulletCamera->fireSound = engine::SoundBank::Get("rifle_shot");
    bulletCamera->MainCamera = view;
    engine::GameObject* templates = engine::GameObject::Create("Templates", cameraObject->transform());
    templates->SetActive(false);
    engine::GameObject* burst = engine::GameObject::Create("MuzzleBurst", templates->transform());
    auto* smoke = burst->AddComponent<engine::ParticleSystem>();
    ApplyParticlePreset(*smoke, "MuzzleSmoke");
    // A light puff: the bullet camera starts right at the muzzle, and the rifle's full cloud
    // would fill its view in slow motion and hide the animal.
    smoke->burstCount = 8;
    smoke->startSize = {0.03f, 0.06f};
    smoke->endSizeFactor = 3.0f;
    smoke->startColor.a = 0.25f;
    smoke->playOnAwake = true;
    burst->AddComponent<TimedDestroy>()->lifetime = 3.0f;
    bulletCamera->BulletParticles = burst;

    engine::GameObject* rig = engine::GameObject::Create("Bullet");
    auto* travel = rig->AddComponent<BulletTravel>();
    Source(rig);
    travel->actions = {{"Behind", 1.4f, 0.4f}, {"Side", 1.6f, 0.5f}, {"Orbit", 2.0f, 0.8f}};
    travel->fire = engine::SoundBank::Get("rifle_shot");
    travel->hit = engine::SoundBank::Get("bullet_hit");
    travel->trail = engine::SoundBank::Get("bullet_whoosh");

    engine::GameObject* model = engine::GameObject::Create("BulletModel", rig->transform());
    engine::GameObject* spin = engine::GameObject::Create("Spin", model->transform());
    engine::GameObject* bullet = models::BuildBullet(spin->transform(), 0);
    travel->bulletModel = model;
    auto* detail = rig->AddComponent<BulletDetail>();
    if (auto* renderer = bullet->GetComponent<engine::RenderComponent>())
        detail->material = renderer->sharedMaterial();
    for (const models::BulletSkinTextures& skin : models::BulletSkins())
        detail->skins.push_back({skin.main, skin.normal});

    engine::GameObject* blood = engine::GameObject::Create("Blood", rig->transform());
    auto* splash = blood->AddComponent<engine::ParticleSystem>();
    ApplyParticlePreset(*splash, "Blood");
    splash->burstCount = 40;
    splash->playOnAwake = true;
    travel->blood = blood;

    engine::GameObject* rigRoot = engine::GameObject::Create("CameraRig", rig->transform());
    engine::GameObject* mover = engine::GameObject::Create("Mover", rigRoot->transform());
    auto* animator = mover->AddComponent<engine::Animator>();
    animator->SetController("BulletCamera");
    travel->cameraAnimator = animator;
    engine::GameObject* camObject = engine::GameObject::Create("Camera", mover->transform());
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->depth = 2.0f;  // over the view and weapon cameras
    camera->fieldOfView = 40.0f;
    camera->nearClipPlane = 0.01f;
    camera->cullingMask = HX::kNormalViewMask;
    camObject->AddComponent<engine::MotionBlur>();
    engine::GameObject* streak = engine::GameObject::Create("Trail", mover->transform());
    auto* trail = streak->AddComponent<engine::ParticleSystem>();
    ApplyParticlePreset(*trail, "MuzzleSmoke");
    trail->loop = true;
    trail->emissionRate = 40.0f;
    trail->startSize = {0.005f, 0.01f};
    trail->playOnAwake = true;
    streak->transform()->SetLocalPosition({0.0f, -0.05f, -0.35f});  // at the bullet, seen from the start pose
    travel->Trail = streak;

    rig->SetActive(false);
    bulletCamera->Bullet = rig;
    return bulletCamera;
}

}  // namespace scenes
