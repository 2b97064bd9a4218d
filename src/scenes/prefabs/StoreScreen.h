#pragma once
// The panel of the menu's store screen:
//
//   <panel>              StoreUI
//     PageButtons/Tab_<i>    one button per page (child 0 "Selected": its marker)
//     Page_<i>               the pages: 0 cash packs (where a player short of cash is sent),
//                            1 gold, 2 energy, 3 remove ads and the unlocks
//       Tile_<ID>            one StoreItem per pack type (renamed to the pack's name when filled),
//                            with Caption, Icon, Reward (amount) and PriceTag/Price

namespace engine::ui {
class RectTransform;
}
namespace HX {
class StoreUI;
}

namespace scenes {

// Builds the store into `panel` (a rect that fills the screen's slot).
HX::StoreUI* MakeStoreScreen(engine::ui::RectTransform& panel);

}  // namespace scenes
