#pragma once
// The six hunting rifles of the shop (Sniper_1 .. Sniper_6), for the player's hands and the shop's
// showcase, plus the cartridge shell and the bullet. Code-built from primitives, one recipe per
// rifle: stock (sporter, thumbhole, laminated with a cheek riser, tactical chassis), barrel length
// and profile, scope, magazine and muzzle device, and extras such as the .50's bipod. Every
// renderer of a rifle shares one material (mainMaterial), so a skin swap (shader and properties
// copied from one of the six shared skins) shows on the whole model.
//
// A rifle points along -Z with its origin at the grip. Children:
//   Stock, Receiver, Barrel, Bolt, Trigger, ...           the fixed parts
//   ScopeMount, MagazineMount, BarrelMount, MuzzleMount   attachment mounts, resting at the origin
//                                                         (the upgrade animation drops them in from
//                                                         an offset); the attachments below them
//                                                         carry their place on the rifle themselves
//   Muzzle (flash and smoke point), ShellPort (ejection point), BulletStart (bullet camera start)

#include <vector>

#include "core/GameTypes.h"
#include "platform/object/GameObject.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"

namespace HX {
class WeaponComponent;
}

namespace scenes::models {

inline constexpr int kRifleSkins = 6;
// One attachment-set slot per skin index (weapon ID - 2); a rifle fills its own slot only.
inline constexpr int kRifleAttachmentSets = kRifleSkins;

// Where the shooter holds the rifle in the weapon camera's view (metres, camera space).
struct RiflePoses {
    engine::Vec3 normal{0.2f, -0.21f, -0.7f};  // grip low on the right
    engine::Vec3 aim{0.0f, -0.075f, -0.55f};   // the scope on the line of sight
    engine::Vec3 run{0.22f, -0.23f, -0.68f};   // dipped across the body, still in view
};

struct RifleModel {
    HX::WeaponType type = HX::WeaponType::Sniper_1;
    engine::GameObject* root = nullptr;
    engine::Transform* scopeMount = nullptr;
    engine::Transform* magazineMount = nullptr;
    engine::Transform* barrelMount = nullptr;
    engine::Transform* muzzleMount = nullptr;
    engine::Transform* muzzle = nullptr;
    engine::Transform* shellPort = nullptr;
    engine::Transform* bulletStart = nullptr;
    engine::Transform* bolt = nullptr;
    // kRifleAttachmentSets sets by skin index: the rifle's own (scope, magazine, barrel fitting,
    // muzzle device) at its ID - 2, active; the others empty.
    std::vector<std::vector<engine::GameObject*>> attachmentSets;
    engine::MaterialPtr mainMaterial;
    RiflePoses poses;
    float scopeHeight = 0.06f;  // metres of the scope's axis above the bore line's origin
};

// The rifles there are models of, in ID order (Sniper_1 .. Sniper_6).
const std::vector<HX::WeaponType>& RifleTypes();
bool HasRifleModel(HX::WeaponType type);

// The rifle of `type` (a type without a model of its own, Pistol or Rifle, gets Sniper_1's).
// `layer` -1: "FirstPersonWeapon" (what the weapon camera draws).
RifleModel BuildRifle(HX::WeaponType type, engine::Transform* parent = nullptr, int layer = -1);

// A WeaponComponent on `on` for the rifle: its shared material, the six skins, the attachment
// sets (its own shown) and the four mounts.
HX::WeaponComponent* AddWeaponComponent(engine::GameObject& on, const RifleModel& rifle);

// The six skins by skin index: walnut and blued steel, black, desert tan, woodland camouflage,
// snow camouflage, engraved gold. Shared; copy properties from them into a rifle's main material.
const std::vector<engine::MaterialPtr>& RifleSkins();

// The rifle's right side, muzzle to the right, drawn on the CPU (no renderer needed) into a
// transparent picture of `width` x `height` in the rifle's own skin (index ID - 2) with its own
// attachments, fitted with a margin.
inline constexpr int kRiflePictureWidth = 256;  // pixels of the "Weapons/<ID>" pictures
inline constexpr int kRiflePictureHeight = 96;
engine::ImagePtr RiflePicture(HX::WeaponType type, int width, int height);
// Registers "Weapons/<ID>" for every rifle (the shop's slot icons): RiflePicture at that size,
// painted through the picture's `remake` when a renderer first needs it. Done once; later calls
// return at once.
void RegisterRiflePictures();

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
