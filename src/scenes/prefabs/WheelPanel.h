#pragma once
// The menu's prize wheel:
//
//   PrizeWheel             MagicWheelManager; a shade that swallows taps, opened by the main
//                          screen's button
//     Window
//       Title              "PRIZE WHEEL"
//       WheelArea/Wheel    the turning wheel: Wedge_<i> and Slot_<i> (icon and amount) per slot of
//                          meta.xml, each wedge drawn round its slot's angle
//       WheelArea/Pointer  the pointer over the top of the wheel
//       Spin               the paid spin (its price beside it); Free: the free spin ("Play" or the
//                          countdown)
//       Card               the reward card: Title, Icon, Count, Claim
//       Close

namespace engine::ui {
class RectTransform;
}
namespace HX::Wheel {
class MagicWheelManager;
}

namespace scenes {

HX::Wheel::MagicWheelManager* MakeWheelPanel(engine::ui::RectTransform* parent);

}  // namespace scenes
