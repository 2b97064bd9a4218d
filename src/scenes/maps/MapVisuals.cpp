#include "scenes/maps/MapVisuals.h"

namespace scenes {

// Filled in by the renderer work; a map without visuals still has its colliders and navigation.
void AddMapVisuals(const MapData&, engine::GameObject&) {}

}  // namespace scenes
