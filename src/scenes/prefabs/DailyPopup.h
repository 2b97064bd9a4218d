#pragma once
// The menu's daily reward popup:
//
//   <name>                 DailyRewardClaim; a shade that swallows taps (inactive until shown)
//     Window
//       Claim              the claim button, first among the popup's buttons
//       Title              "DAILY REWARD"
//       Rewards/Reward_<i> one picture per day of the cycle: Day, Icon, Caption
//       Rewards/Fallback_<i>  what a day gives once the mode it opens is open
//       Close              closes the popup
//       Debug/Reset, Debug/AdvanceDay, Debug/AdvanceHour
//                          the test buttons, drawn only in a debug build or with --verbose
//
// and, at the scene's root, "DailyRewardState" with the DailyReward that holds the claim state.

#include <string>

namespace engine::ui {
class RectTransform;
}
namespace HX::Reward {
class DailyRewardClaim;
}

namespace scenes {

HX::Reward::DailyRewardClaim* MakeDailyRewardPopup(engine::ui::RectTransform* parent,
                                                   const std::string& name);

}  // namespace scenes
