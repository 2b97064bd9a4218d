#pragma once
// The scene "Restart": a short stop between two missions. Its loading screen loads a fresh
// gameplay scene and unloads this one; the map stays loaded throughout.

namespace engine {
class SceneBuild;
}

namespace scenes {

inline constexpr float kRestartLoadingDelay = 0.3f;  // seconds before the fresh mission loads

void RegisterRestartScene();
void BuildRestart(engine::SceneBuild& build);

}  // namespace scenes
