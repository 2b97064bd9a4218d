#include "scenes/prefabs/WeaponShowcase.h"

#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace scenes {
namespace {

using engine::Vec3;

const Vec3 kRigPlace{0.0f, -500.0f, 0.0f};  // out of sight of every other camera's scene

}  // namespace

int ShowcaseLayer() {
    return std::max(0, engine::Layers::NameToLayer("Showcase"));
}

WeaponShowcase MakeWeaponShowcase() {
    const int layer = ShowcaseLayer();
    WeaponShowcase rig;
    rig.root = engine::GameObject::Create("Showcase");
    rig.root->layer = layer;
    rig.root->transform()->SetPosition(kRigPlace);

    engine::GameObject* cam = engine::GameObject::Create("ShowcaseCamera", rig.root->transform());
    cam->layer = layer;
    cam->transform()->SetLocalPosition({0.0f, 1.0f, 2.0f});
    rig.camera = cam->AddComponent<engine::Camera>();
    rig.camera->depth = 5.0f;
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

    for (HX::WeaponType type : models::RifleTypes()) {
        engine::GameObject* holder = engine::GameObject::Create(HX::WeaponTypeName(type), pivot->transform());
        holder->layer = layer;
        models::RifleModel rifle = models::BuildRifle(type, holder->transform(), layer);
        // Side on, muzzle to the right, the middle of the rifle over the pivot.
        rifle.root->transform()->SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), Vec3(0, 1, 0)));
        const float middle = 0.5f * (0.32f + rifle.muzzle->localPosition().z);
        rifle.root->transform()->SetLocalPosition({middle, 0.0f, 0.0f});
        models::AddWeaponComponent(*holder, rifle);
        holder->SetActive(false);
        rig.models.push_back(holder);
    }
    return rig;
}

}  // namespace scenes
