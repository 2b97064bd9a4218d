#pragma once
// The mission's interface, laid out for thumbs in landscape on the 1920x1080 canvas: the intro
// screen (typed briefing, rewards, thermal hint, play), the HUD (look area, scope overlays,
// crosshair, target box, hit marker, mission box, fire, aim, zoom dial, reload, thermal with its
// gauge, side steps, pause, ammunition), the bullet camera's letterbox, the pause menu, the
// results panel and the loading screen, plus the screen fader. Also the intro camera rig and the
// player's thermal view.

namespace engine {
class Scene;
}
namespace HX {
class GameplayUI;
}

namespace scenes {

// Builds everything above in the scene being built and wires it to the player rig found among
// the scene's root objects (view camera, weapon selector); a missing rig leaves those links out.
HX::GameplayUI* AddMissionHud(engine::Scene& scene);

}  // namespace scenes
