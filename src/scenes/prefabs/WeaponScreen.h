#pragma once
// The panel of the menu's weapon screen and its 3-D showcase:
//
//   <panel>                 InventoryUI, animator "WeaponScreen" (bool Zoom), the swipe sound
//     Details               name, class, upgrade status and level, the upgrade progress bar and
//                           the five stat rows (Power, Zoom, Stability, Clip, Infrared)
//     ModelArea             the drag catcher over the model (InventoryDrag)
//     LevelEffect           "LEVEL UP" banner after an upgrade
//     Inspect               the Swipe button
//     Actions               PriceTag (with Price), Buy, Upgrade, Next
//     StripArea/Strip       weaponRect: one slot per weapon (Highlight, Icon, Name); a click shows it
//
// The showcase rig (WeaponShowcase.h) is built at the scene root; its camera draws the shown rifle
// over the middle of the panel.

#include "scenes/prefabs/WeaponShowcase.h"

namespace engine::ui {
class RectTransform;
}
namespace HX {
class InventoryUI;
}

namespace scenes {

struct WeaponScreenParts {
    HX::InventoryUI* screen = nullptr;
    WeaponShowcase showcase;
    engine::ui::RectTransform* modelArea = nullptr;  // where the rifle shows on the panel
};

// Builds the screen into `panel` (a rect that fills the screen's slot), with one slot per weapon
// of the loaded game data. The menu wires the screen's NotEnoughCash box and InterstetialAd.
WeaponScreenParts MakeWeaponScreen(engine::ui::RectTransform& panel);

// Registers the clips of the "WeaponScreen" animator ("WeaponScreen.Normal", "WeaponScreen.Zoomed");
// done by MakeWeaponScreen, once.
void RegisterWeaponScreenClips();

}  // namespace scenes
