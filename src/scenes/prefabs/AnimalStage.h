#pragma once
// The 3-D animal display of the menu's level screen and of the mission's results: UICharacters
// with one model template of every animal kind, on a layer of their own ("AnimalStage") that only
// the stage's camera draws. The camera clears depth only and draws into the part of the screen
// that an interface element (the stage area) covers, between the canvases below and above it.
//
//   AnimalStage           UICharacters, FaceTheSun; far below the map, away from the shop's rifle
//     Group               UICharacters.group: hidden until a model shows
//       StageCamera       depth-only, culling only the stage layer, its rect following the area
//       <Kind>            the copy shown (made from a template on each change of model)
//     Models              inactive: the templates, Deer .. Wolf (IsCreate models)

#include "platform/object/GameObject.h"

namespace engine {
class Camera;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace HX {
class UICharacters;
}

namespace scenes {

// The layer of the stage's models ("AnimalStage", core/GameLayers.h).
int AnimalStageLayer();

struct AnimalStage {
    engine::GameObject* root = nullptr;
    engine::Camera* camera = nullptr;
    HX::UICharacters* characters = nullptr;
};

// Builds the stage in the scene being built. The camera draws over the area's rectangle, after
// the 2-D lists below `interfaceOrder` (see Camera::interfaceOrder).
AnimalStage MakeAnimalStage(engine::ui::RectTransform& area, int interfaceOrder);

}  // namespace scenes
