#pragma once
// The bullet camera of a hunt, built at the scene's root:
//
//   ActionCamera           ActionCamera and its source (the launch shot)
//     Templates            the muzzle burst made at the start point (inactive holder)
//   Bullet                 inactive until launched: BulletTravel, the rig's source, BulletDetail
//     BulletModel          the visible bullet; its first child spins
//       Spin
//     Blood                shown at the hit point on arrival
//     CameraRig            rides on the bullet and is left behind just short of the animal
//       Mover              animator "BulletCamera": the camera move picked by the animal's move
//                          index (chase from behind, side track, orbit), the arrival move on State 2
//         Camera           the flight's camera, with motion blur
//         Trail            the streak behind the bullet, hidden on arrival
//
// The intro's follow camera, with its offsets per environment, is built with the HUD.

namespace engine {
class Camera;
}
class ActionCamera;

namespace scenes {

// Registers the camera-move clips ("BulletCam.Launch", "BulletCam.Behind", ...) once.
void RegisterBulletCameraClips();

// Builds the rig; `view` is the player's view camera, switched off while the bullet flies (when
// null the bullet camera takes the mission's main camera at launch).
ActionCamera* MakeBulletCameraRig(engine::Camera* view);

}  // namespace scenes
