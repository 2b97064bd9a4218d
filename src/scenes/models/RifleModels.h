#pragma once
// The hunting rifle for the player's hands and the shop's showcase, plus the cartridge shell and
// the bullet. Code-built from primitives; every renderer of the rifle shares one material
// (mainMaterial), so a skin swap (shader and properties copied from one of the six skins) shows on
// the whole model.
//
// The rifle points along -Z with its origin at the grip. Children:
//   Stock, Receiver, Barrel, Bolt, Trigger        the fixed parts
//   ScopeMount, MagazineMount, BarrelMount, MuzzleMount   attachment mounts (the upgrade animation
//                                                  moves them); attachment sets hang below them
//   Muzzle (flash and smoke point), ShellPort (ejection point), BulletStart (bullet camera start)

#include <vector>

#include "platform/object/GameObject.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"

namespace scenes::models {

inline constexpr int kRifleSkins = 6;

struct RifleModel {
    engine::GameObject* root = nullptr;
    engine::Transform* scopeMount = nullptr;
    engine::Transform* magazineMount = nullptr;
    engine::Transform* barrelMount = nullptr;
    engine::Transform* muzzleMount = nullptr;
    engine::Transform* muzzle = nullptr;
    engine::Transform* shellPort = nullptr;
    engine::Transform* bulletStart = nullptr;
    engine::Transform* bolt = nullptr;
    // kRifleSkins attachment sets (scope, magazine, muzzle device each); set 0 active, the others
    // inactive.
    std::vector<std::vector<engine::GameObject*>> attachmentSets;
    engine::MaterialPtr mainMaterial;
};

// `layer` -1: "FirstPersonWeapon" (what the weapon camera draws).
RifleModel BuildRifle(engine::Transform* parent = nullptr, int layer = -1);

// The six skins by skin index: walnut and blued steel, black, desert tan, woodland camouflage,
// snow camouflage, engraved gold. Shared; copy properties from them into a rifle's main material.
const std::vector<engine::MaterialPtr>& RifleSkins();

// A spent brass case, about 7 cm long, along -Z.
engine::GameObject* BuildShell(engine::Transform* parent = nullptr, int layer = -1);
// A copper bullet, about 3 cm long, nose along -Z.
engine::GameObject* BuildBullet(engine::Transform* parent = nullptr, int layer = -1);

// Colour and normal-map pairs for the bullet's skins.
struct BulletSkinTextures {
    engine::ImagePtr main;
    engine::ImagePtr normal;
};
const std::vector<BulletSkinTextures>& BulletSkins();

}  // namespace scenes::models
