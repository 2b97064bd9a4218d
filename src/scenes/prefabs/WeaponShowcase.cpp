/*
 * Builds a separate little scene for showing rifles: a root far below the origin that carries a
 * camera, a light and a pivot, with the rifles and the upgrade glows hanging from the pivot. The
 * objects made here share one layer, and the camera draws only that layer. InventoryModel on the
 * root receives the pivot, its poses, the glows and the weapon list. Rifles and glows start
 * inactive, so nothing shows until one is switched on.
 */
#include "scenes/prefabs/WeaponShowcase.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/prefabs/FaceTheSun.h"
#include "shop/InventoryModel.h"

namespace scenes {
namespace {

using engine::Vec3;

const Vec3 kRigPlace{0.0f, -500.0f, 0.0f};  // out of sight of every other camera's scene

// A soft glow round the part an upgrade just dropped in: a see-through halo in the pivot's space
// (the rifles lie side on along X with the middle of each over the pivot).
engine::Transform* Glow(const char* name, engine::Transform* pivot, Vec3 at, Vec3 size, int layer) {
    // Made on the first call and shared by the glows, so changing this material changes all of
    // them.
    static engine::MaterialPtr glow = [] {
        auto m = engine::Material::Create("Transparent", "ShowcaseGlow");
        m->SetColor({1.0f, 0.85f, 0.35f, 0.28f});
        return m;
    }();
    engine::MeshBuilder b;
    b.color = engine::Color32{255, 230, 150, 255};
    b.Ellipsoid(Vec3(0.0f), size, 16, 10);
    engine::GameObject* go = engine::GameObject::Create(name, pivot);
    // Set on each object by hand; one left on another layer would be missed by the showcase
    // camera's mask.
    go->layer = layer;
    go->transform()->SetLocalPosition(at);
    go->AddComponent<engine::MeshRenderer>(b.Build(name), glow);
    go->SetActive(false);
    return go->transform();
}

}  // namespace

int ShowcaseLayer() {
    // An unknown name gives a negative number, which must not reach Layers::Bit. The clamp puts
    // the rig on layer 0 instead, together with whatever else uses it.
    return std::max(0, engine::Layers::NameToLayer("Showcase"));
}

WeaponShowcase MakeWeaponShowcase() {
    const int layer = ShowcaseLayer();
    WeaponShowcase rig;
    rig.root = engine::GameObject::Create("Showcase");
    rig.root->layer = layer;
    rig.root->transform()->SetPosition(kRigPlace);
    rig.root->AddComponent<FaceTheSun>();

    engine::GameObject* cam = engine::GameObject::Create("ShowcaseCamera", rig.root->transform());
    cam->layer = layer;
    // Level with the pivot and 1.75 in front of it. The Zoom pose's z of 0.75 brings the pivot to
    // 1.0 from the camera, and the Upgrade pose's 0.45 to 1.3.
    cam->transform()->SetLocalPosition({0.0f, 1.0f, 1.75f});
    rig.camera = cam->AddComponent<engine::Camera>();
    rig.camera->depth = 5.0f;
    // Keeps the colours already drawn but drops their depth, so the scene behind cannot hide parts
    // of the rifle.
    rig.camera->clearFlags = engine::Camera::ClearFlags::Depth;
    rig.camera->fieldOfView = 30.0f;
    rig.camera->nearClipPlane = 0.1f;
    rig.camera->farClipPlane = 10.0f;
    rig.camera->cullingMask = engine::Layers::Bit(layer);

    engine::GameObject* light = engine::GameObject::Create("ShowcaseLight", rig.root->transform());
    light->layer = layer;
    light->transform()->SetForward(glm::normalize(Vec3(-0.3f, -0.7f, -0.65f)));  // onto the side shown
    light->AddComponent<engine::Light>()->intensity = 1.3f;

    engine::GameObject* pivot = engine::GameObject::Create("Pivot", rig.root->transform());
    pivot->layer = layer;
    pivot->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    rig.pivot = pivot->transform();

    auto* showcase = rig.root->AddComponent<HX::InventoryModel>();
    showcase->pivot = rig.pivot;
    // Equal to the pivot's starting position above, so the rig begins in its idle place.
    showcase->Idle.Positon = {0.0f, 1.0f, 0.0f};
    showcase->Zoom = {{-0.1f, 1.0f, 0.75f}, {8.0f, -28.0f, 0.0f}, Vec3(1.0f)};       // the action and scope
    showcase->Upgrade = {{0.18f, 0.97f, 0.45f}, {12.0f, -15.0f, 0.0f}, Vec3(1.0f)};  // the mounts in view
    showcase->rotationSpeed = 0.4f;
    showcase->scopeEffect =
        Glow("ScopeEffect", rig.pivot, {-0.18f, 0.07f, 0.0f}, {0.24f, 0.07f, 0.07f}, layer);
    showcase->clipEffect = Glow("ClipEffect", rig.pivot, {-0.18f, -0.07f, 0.0f}, {0.1f, 0.09f, 0.06f}, layer);
    showcase->damageEffect =
        Glow("DamageEffect", rig.pivot, {0.22f, 0.012f, 0.0f}, {0.4f, 0.05f, 0.05f}, layer);
    rig.showcase = showcase;

    for (HX::WeaponType type : models::RifleTypes()) {
        engine::GameObject* holder = engine::GameObject::Create(HX::WeaponTypeName(type), pivot->transform());
        holder->layer = layer;
        models::RifleModel rifle = models::BuildRifle(type, holder->transform(), layer);
        // Side on, muzzle to the right, the middle of the rifle over the pivot.
        rifle.root->transform()->SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), Vec3(0, 1, 0)));
        // After the turn a point at z lands at x = -z, so shifting by the mean z of the two ends
        // centres the rifle. With a muzzle at z = -0.68, middle is -0.18 and the ends come to x =
        // 0.5 and -0.5.
        const float middle = 0.5f * (0.32f + rifle.muzzle->localPosition().z);
        rifle.root->transform()->SetLocalPosition({middle, 0.0f, 0.0f});
        models::AddWeaponComponent(*holder, rifle);
        holder->SetActive(false);
        rig.models.push_back(holder);
        // Pushed in step with rig.models, so the same index means the same rifle in both lists.
        showcase->weapons.push_back({HX::WeaponTypeName(type), type, holder});
    }
    return rig;
}

}  // namespace scenes
