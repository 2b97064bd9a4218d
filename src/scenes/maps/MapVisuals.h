#pragma once
// The look of a map: terrain chunks with levels of detail, water, sky and sun, fog and ambient
// light, and the scattered scenery drawn instanced, built from the same map data that the physics
// and navigation use. Sets RenderSettings (fog, ambient, sky, sun) for the map.

#include <memory>

#include "platform/object/GameObject.h"

namespace scenes {

struct MapData;

struct MapVisualsStats {
    int terrainChunks = 0;
    int fullDetailTriangles = 0;  // terrain, all chunks at full detail
    int waterTriangles = 0;
    int sceneryGroups = 0;  // instanced renderers (kind x 64 m cell)
    int sceneryInstances = 0;
};

// Adds the renderable parts of `map` in a child "Visuals" of `root` (the map scene's root object).
MapVisualsStats AddMapVisuals(const MapData& map, engine::GameObject& root);
// The same for a map held in common: the terrain's meshes then keep no vertex data in memory,
// each is made again from the map when a renderer uploads it.
MapVisualsStats AddMapVisuals(const std::shared_ptr<const MapData>& map, engine::GameObject& root);

}  // namespace scenes
