#pragma once
// The menu scene "MainMenu": a camera over the loaded map, the top bar, and the screens of the
// menu controller (main, mode, level, weapon, store, settings, exit, loading) with the notice
// boxes. The weapon and store screens are slots that their own panels fill: each has a "Panel"
// child to build into.

#include <string>
#include <utility>
#include <vector>

namespace scenes {

// Registers the builder under kMenuScene ("MainMenu").
void RegisterMenuScene();

// The menu's scene settings from content/menu.xml: addresses and the camera view per map.
struct MenuView {
    float x = 0.0f, height = 6.0f, z = -60.0f;            // metres; height above the ground there
    float lookX = 0.0f, lookHeight = 2.0f, lookZ = 0.0f;  // what the camera looks at
    float fieldOfView = 50.0f;                            // degrees
};
struct MenuSettings {
    std::string moreGamesURL, privacyPolicyURL, storeURL;
    std::vector<std::pair<std::string, MenuView>> views;  // map scene name -> view
    const MenuView& ViewFor(const std::string& mapScene) const;
};
// Reads content/menu.xml; a missing or bad file is logged and gives the defaults.
const MenuSettings& LoadMenuSettings();

}  // namespace scenes
