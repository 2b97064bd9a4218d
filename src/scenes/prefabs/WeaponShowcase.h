#pragma once
// The shop's 3-D showcase: one model of every rifle on a pivot in front of a camera of its own, on
// a layer of their own ("Showcase") that no other camera draws.
//
//   Showcase               the rig's root, far from anything else in the scene; InventoryModel
//     ShowcaseCamera       draws only the "Showcase" layer; depth-only clear over what is below
//     ShowcaseLight        a key light from above and in front
//     Pivot                the poses move it; the models hang below
//       Sniper_1 .. Sniper_6   one rifle each (RifleModel, WeaponComponent), inactive
//       ScopeEffect, ClipEffect, DamageEffect   glows flashed after an upgrade, inactive

#include <vector>

#include "scenes/models/RifleModels.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace HX {
class InventoryModel;
}

namespace scenes {

// The layer of the showcase's models ("Showcase", core/GameLayers.h).
int ShowcaseLayer();

struct WeaponShowcase {
    engine::GameObject* root = nullptr;
    engine::Transform* pivot = nullptr;
    engine::Camera* camera = nullptr;
    HX::InventoryModel* showcase = nullptr;   // the poses, the turning and the upgrade animation
    std::vector<engine::GameObject*> models;  // by type, Sniper_1 first; each holds a WeaponComponent
};

// Builds the rig in the scene being built (or the active scene).
WeaponShowcase MakeWeaponShowcase();

}  // namespace scenes
