/*
 * Builds the thermal view as a second camera parented to the player's, drawing a tinted quad and
 * then the animals over the finished picture. AddThermalView makes one overlay material and gives
 * it to both the quad and the camera effect. AddNightVision separately equips an animal with the
 * materials and body parts its own effect uses.
 */
#include "scenes/prefabs/HudThermal.h"

#include "mission/CameraEffect.h"
#include "mission/NightVision.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "scenes/models/AnimalModels.h"
#include "scenes/models/ModelMaterials.h"

namespace scenes {

engine::MaterialPtr MakeThermalOverlay() {
    auto m = engine::Material::Create("Overlay", "ThermalOverlay");
    // Alpha starts at zero, so the tint is invisible until something raises it.
    m->SetColor(engine::Color(0.04f, 0.06f, 0.22f, 0.0f));
    // First in the night camera's pass, so the animals drawn after it are not tinted.
    m->renderQueue = engine::render_queue::kBackground + 1;
    return m;
}

engine::Camera* AddNightCamera(engine::Camera* view, engine::MaterialPtr overlay) {
    engine::GameObject* go = engine::GameObject::Create("NightCamera", view->transform());
    auto* night = go->AddComponent<engine::Camera>();
    // The lens settings are copied once; later changes to the view camera are not carried over
    // here.
    night->fieldOfView = view->fieldOfView;
    night->nearClipPlane = view->nearClipPlane;
    night->farClipPlane = view->farClipPlane;
    night->depth = view->depth + 5.0f;
    // Keeps the colours already drawn but drops their depth, so scenery does not hide the animals.
    night->clearFlags = engine::Camera::ClearFlags::Depth;
    night->cullingMask = engine::Layers::Bit(kThermalOverlayLayer) | engine::Layers::GetMask({"AnimalZone"});
    // A quad just past the near plane, wide enough for any field of view and screen shape.
    engine::GameObject* quad = engine::GameObject::Create("Overlay", go->transform());
    quad->layer = kThermalOverlayLayer;
    const float d = night->nearClipPlane + 0.05f;
    // Scaling with the distance keeps the coverage the same for any near plane: about 76 degrees
    // each way from the centre.
    const float half = d * 4.0f;
    engine::MeshBuilder b;
    b.Quad({-half, -half, -d}, {2.0f * half, 0.0f, 0.0f}, {0.0f, 2.0f * half, 0.0f});
    quad->AddComponent<engine::MeshRenderer>(b.Build("ThermalOverlay"), std::move(overlay));
    go->SetActive(false);
    return night;
}

engine::Camera* AddThermalView(engine::Camera* view) {
    engine::MaterialPtr overlay = MakeThermalOverlay();
    // Passes a copy of the handle, since the effect below needs the same material.
    engine::Camera* night = AddNightCamera(view, overlay);
    auto* effect = view->gameObject()->AddComponent<HX::CameraEffect>();
    effect->mainCamera = view;
    effect->nightCamera = night;
    effect->nightMaterial = overlay;
    effect->materialAlpha = 0.6f;
    return night;
}

void AddNightVision(engine::GameObject* animal, const models::AnimalModel& rig) {
    auto* vision = animal->AddComponent<HX::NightVision>();
    vision->brain = rig.brain;
    vision->lungs = rig.lungs;
    vision->mainMesh = rig.renderer;
    vision->outlineWidth = 1.0f;
    vision->outlineMat = models::OutlineMaterial();
    vision->outlineMaskMat = models::OutlineMaskMaterial();
    vision->NightVisionMat = models::ThermalMaterial(true);
    vision->NightVisionNone = models::ThermalMaterial(false);
}

}  // namespace scenes
