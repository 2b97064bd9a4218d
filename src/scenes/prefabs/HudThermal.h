#pragma once
// The thermal view's scene side: the night camera with its tinted overlay, laid over a view
// camera, and the thermal look of the animal templates.
//
// The night camera draws after the view camera with a cleared depth buffer: first the overlay,
// which darkens and tints the whole picture, then the animals in their thermal materials and
// their organ markers on top, so that warm bodies stand out even behind cover.

#include "platform/render/Material.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
namespace scenes::models {
struct AnimalModel;
}

namespace scenes {

// A layer that neither main camera mask draws: only the night cameras see the overlays.
inline constexpr int kThermalOverlayLayer = 3;

// A night camera (inactive) as a child of `view`, with the overlay quad as its first child.
engine::Camera* AddNightCamera(engine::Camera* view, engine::MaterialPtr overlay);
// The player's thermal view: a night camera on `view` and the CameraEffect that switches it.
engine::Camera* AddThermalView(engine::Camera* view);
// The tinted overlay of a night camera (alpha 0 until the thermal view fades it in).
engine::MaterialPtr MakeThermalOverlay();

// NightVision on an animal template, with the model's organ markers and the shared materials.
void AddNightVision(engine::GameObject* animal, const models::AnimalModel& rig);

}  // namespace scenes
