#pragma once
// The map scenes, one per environment ("Map_Forest" ...). A map scene holds only the terrain, the
// water and the scenery with their colliders, and sets its navigation mesh; it is loaded additively
// beside the menu or the gameplay scene.
//
// The scene, as the game sees it:
//   <scene name>            MapRoot
//     Terrain               layer 0 ("Default", the animals' ground probe), TerrainCollider
//     Water                 layer "Water", tag "water", a trigger box whose top is the water level
//     Scenery
//       pine, rock, ...     layer "Scenery", tag = the rule's surface, static collider
//   and whatever AddMapVisuals adds.

#include <memory>
#include <string>

#include "platform/object/Scene.h"
#include "scenes/maps/MapData.h"

namespace scenes {

// Loads and checks every map file and registers its scene. False, with the messages of every bad
// file (each naming the file, the line and the problem), when any map cannot be loaded.
bool RegisterMapScenes(std::string& error);

// Fills a scene with a map: colliders at once, scenery, then the navigation mesh and the visuals in
// later steps of an asynchronous load.
void BuildMapScene(const std::shared_ptr<const MapData>& map, engine::SceneBuild& build);

}  // namespace scenes
