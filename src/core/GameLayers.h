#pragma once
// The game's object layers. They are named once at start-up (the executable and the test mains
// call RegisterGameLayers) and keep their names through every FrameLoop::Reset.
//    0 "Default"            also the ground: the animals' ground probe casts against layer 0 only
//    8 "Animal"             the animals' bodies
//    9 "AnimalZone"         hit zones scanned by the aim and hit by shots
//   10 "Lungs"              lung zones, tested by a shot's second ray
//   11 "Player"
//   12 "Scenery"            trees, rocks, bushes: hit by shots, not by the ground probe
//   13 "Thermal"
//   16 "FirstPersonWeapon"  the held rifle, its flash, smoke and cases: drawn only by the weapon
//                           camera, outside both view masks of the main camera
//   17 "Showcase"           the weapon screen's rifle rig: drawn only by its own camera
//   18 "AnimalStage"        the animal models of the level screen and the results: drawn only
//                           by the stage's camera

namespace HX {

void RegisterGameLayers();

}  // namespace HX
