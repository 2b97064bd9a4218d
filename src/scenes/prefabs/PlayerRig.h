#pragma once
// The player rig of a hunt, built at the scene's root facing -Z (the mission moves it to the
// level's stand):
//
//   Player                 layer "Player": capsule mover, playercontroller, playerrotate,
//                          weaponselector, footstep and pain sources
//     CameraHolder         the camera height (standing 1.75 m, crouched 0.9 m)
//       Head               head animator "PlayerHead" (bob, jump, recoil, death fall)
//         ViewCamera       tag "MainCamera": the view camera with the pitch control and listener
//           RayFirer       the shot's ray caster on the line of sight
//           WeaponCamera   draws the layer "FirstPersonWeapon" over the view at its own field of view
//           WeaponRoot     weapon bob animator "WeaponBob"
//             Sniper_1     the rifle's shooter, clip player and sources; its model below
//             <kind>       one shooter per other weapon kind, never brought out in a hunt
//
// The shooters sit inactive; the selector brings out Sniper_1, which takes the selected weapon's
// numbers and skin. The HUD prefab adds the crosshair and the ammunition display.

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class genericShooter;
class playercontroller;
class raycastfire;
class weaponselector;

namespace scenes {

// The layer the weapon camera draws: the rifle in the player's hands and nothing else
// ("FirstPersonWeapon", core/GameLayers.h).
int FirstPersonWeaponLayer();

struct PlayerRig {
    engine::GameObject* root = nullptr;
    playercontroller* body = nullptr;
    weaponselector* selector = nullptr;
    genericShooter* rifle = nullptr;  // the Sniper_1 shooter
    raycastfire* ray = nullptr;
    engine::Camera* view = nullptr;
    engine::Camera* weaponCamera = nullptr;
};

// Builds the rig in the scene being built (or the active scene).
PlayerRig MakePlayerRig();

// Registers the clips the rig's animators and clip player name ("Rifle.Fire", "Head.Walk",
// "Weapon.Run", ...); done by MakePlayerRig, once.
void RegisterPlayerClips();

}  // namespace scenes
