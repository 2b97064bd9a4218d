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

// The strip across the top of the hunt screen that none of the hunt's controls or readouts enter:
// the hunt's banner goes there, at the top. Canvas units down from the top edge, the full width;
// the tallest adaptive banner of a landscape window is 187 units high. Below it the hunt screen
// fits every window from 4:3 to 32:10 (805 units high, the shortest).
constexpr float kHuntBannerBand = 190.0f;

// Builds everything above in the scene being built and wires it to the player rig found among
// the scene's root objects (view camera, weapon selector); a missing rig leaves those links out.
HX::GameplayUI* AddMissionHud(engine::Scene& scene);

}  // namespace scenes
