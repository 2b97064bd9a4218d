#pragma once
// The look of a map: terrain chunks, water, sky, instanced vegetation and rocks, fog and light,
// built from the same map data that the physics and navigation use.

#include "platform/object/GameObject.h"

namespace scenes {

struct MapData;

// Adds the renderable parts of `map` under `root` (the map scene's root object).
void AddMapVisuals(const MapData& map, engine::GameObject& root);

}  // namespace scenes
