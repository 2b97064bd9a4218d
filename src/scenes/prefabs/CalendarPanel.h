#pragma once
// The menu's daily bonus calendar:
//
//   Calendar               DailyBonus (always active: the state is taken with the menu)
//     Panel                a shade that swallows taps, opened by the main screen's button
//       Window
//         Title            "DAILY BONUS"
//         Tiles/Day_<i>    one DailyBonusItem per entry of meta.xml: Title, Icon, Reward,
//                          Claim (today's, claimable), Claimed
//         NextRewardTime   "Claim Your Reward" or the time to midnight
//         Close
//         Template         the inactive tile the days are copied from

namespace engine::ui {
class RectTransform;
}
namespace HX::Reward {
class DailyBonus;
}

namespace scenes {

HX::Reward::DailyBonus* MakeCalendarPanel(engine::ui::RectTransform* parent);

}  // namespace scenes
