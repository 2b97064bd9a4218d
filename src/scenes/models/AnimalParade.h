#pragma once
// A showcase of the animals on a map: one of every kind walking round a circle on a hunting
// ground, a camera looking at them. The viewer (`stagmire --viewer MAP`) and the render
// benchmark use it.

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "scenes/maps/MapData.h"
#include "scenes/maps/MapVisuals.h"

namespace engine {
class Camera;
class ClipPlayer;
}  // namespace engine

namespace scenes::models {

// Walks its object round a circle on the ground, facing where it goes, and keeps the walk clip
// playing. Every `restEvery` seconds it stands for a moment (idle), so all clips get shown.
class ParadeWalker : public engine::Component {
  public:
    engine::Vec2 center{0.0f};     // world x, z of the circle's centre
    float radius = 12.0f;          // metres
    float speed = 1.2f;            // metres per second along the circle
    float angle = 0.0f;            // radians, where on the circle it is
    float restEvery = 0.0f;        // seconds; 0: never rests
    float restFor = 3.0f;          // seconds of idle
    const MapData* map = nullptr;  // for the ground height; null: y = 0
    engine::Ref<engine::ClipPlayer> clips;

    void Update() override;

  private:
    float walked_ = 0.0f;
    float resting_ = 0.0f;
};

struct Parade {
    engine::GameObject* root = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<engine::GameObject*> animals;  // in card order
    MapVisualsStats visuals;
};

// Builds the map's visuals and the parade under a new root object in the active scene.
// `orbit`: the camera circles slowly (windowed viewer); otherwise it stands still.
Parade BuildParade(const MapData& map, bool orbit);

}  // namespace scenes::models
