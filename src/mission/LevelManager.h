#pragma once
// One mission of one mode: title and briefing, rewards, time limit, where the player stands and
// which animals appear where. Sits inactive in the gameplay scene until the mission controller
// chooses it; then it spawns and configures its animals and starts its clock.

#include <string>
#include <vector>

#include "platform/object/GameObject.h"

namespace HX {

class AIMeta;

class LevelManager final : public engine::Component {
  public:
    std::string Title;                              // typed out by the intro camera
    std::string Description;                        // briefing: intro camera and results panel
    int LevelXp = 50;                               // experience reward
    int CashReward = 100;                           // cash reward
    int LevelTime = 0;                              // seconds of time limit; 0 or less: no limit
    engine::Ref<engine::Transform> playerPosition;  // where the player stands and faces
    std::vector<engine::Ref<AIMeta>> Enemies;       // the spawn points, in spawn order
    engine::Ref<engine::Transform> focusTarget;     // subject of the intro; SetAI fills an empty one

    // Spawns an animal at every spawn point, writes its configuration and recounts the
    // controller's required targets, extra targets and head and lung requirements.
    void SetAI();
    // Starts the mission clock when the level has a time limit.
    void StartTimer();
    // Appends a spawn point unless it is listed already (a layout-editing aid).
    void AddAI(AIMeta* temp);
};

}  // namespace HX
