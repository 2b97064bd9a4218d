#pragma once
// The gameplay scene "GamePlay": the mission controller with one mode per game mode and one level
// layout per level (all inactive until chosen), the animal models and templates it hands out, and
// the mission's rigs (player, HUD, intro camera, bullet camera). The map is a scene of its own,
// loaded beside it.

#include <string>

namespace engine {
class SceneBuild;
}

namespace scenes {

inline constexpr const char* kGamePlayScene = "GamePlay";

// Registers the builder under kGamePlayScene.
void RegisterGamePlayScene();
void BuildGamePlay(engine::SceneBuild& build);

// Loads the level content and checks it against the game data and the maps; false with every
// problem in `error` (one per line).
bool CheckLevelContent(std::string& error);

}  // namespace scenes
