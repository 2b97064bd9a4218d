#pragma once
// What the start-up scene holds beside the game controller: the persistent sound controller and
// scene handler, the consent panel with the start sequence, and the start-up loading screen that
// swaps this scene for the next one. Also the loading screen and screen fader prefabs that the
// other scenes share.

#include <string>

namespace engine {
class SceneBuild;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace HX {
class Loading;
class ScreenFader;
}  // namespace HX

namespace scenes {

inline constexpr const char* kMenuScene = "MainMenu";
inline constexpr const char* kRestartScene = "Restart";
// Scene settings of the start-up scene.
inline constexpr const char* kAddressesResource = "addresses.xml";  // the web pages the game opens
inline constexpr float kStartUpLoadingDelay = 1.0f;  // seconds the splash shows before the swap

void BuildStartUpContent(engine::SceneBuild& build);
// The privacy-policy page from the addresses file; empty, with a warning naming the file and the
// problem, when it is missing or not an http(s) address (the link then opens nothing).
std::string PrivacyPolicyAddress();

// Where the start-up screen goes: the menu once it is registered, until then (or when the
// command line names a level) straight into the gameplay scene.
std::string StartUpTarget();
// --level: the start-up screen goes straight into the level, past the menu.
void SetStraightIntoLevel(bool straight);
// Where "home" goes from a mission: the menu once it is registered, until then a fresh gameplay
// scene through "Restart".
std::string HomeTarget();

// A full-screen loading screen under `parent`: background, bar and percentage label, with its
// Loading component disabled until the caller enables it.
HX::Loading* AddLoadingScreen(engine::ui::RectTransform* parent, const std::string& target,
                              const std::string& current, float startDelay, bool splashEvent);
// A full-screen black overlay that the "ScreenFader" animation fades out and in, on real time.
HX::ScreenFader* AddScreenFader(engine::ui::RectTransform* parent);

}  // namespace scenes
