#pragma once
// Level layouts as scene objects: a LevelManager with the player's spot and one AIMeta spawn
// point per animal, each with its start point and escape route, placed on the map's ground.

#include "platform/object/GameObject.h"
#include "scenes/prefabs/LevelContent.h"

namespace HX {
class LevelManager;
}

namespace scenes {

// Builds the layout of `level` under `parent`, inactive until the mission controller chooses it.
HX::LevelManager* MakeLevelLayout(const LevelData& level, const MapProbe& maps, engine::Transform* parent);

// Height and hunting grounds from the map files (FindMap), navigation from the loaded mesh when
// it belongs to the map asked for. Shared by the gameplay scene and the content checks.
MapProbe MapFileProbe();

}  // namespace scenes
