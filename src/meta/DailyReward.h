#pragma once
// The daily reward claim. DailyReward keeps the claim state in the profile and decides once per
// visit of the menu whether today's reward may be claimed: on the next calendar day after the
// last claim, or 24 hours after it, whichever comes first (across a new year only the 24 hours).
// Rewards cycle through seven indices; a missed day does not reset the cycle. DailyRewardClaim is
// the popup that offers the reward.
//
// The time is taken once, when the state is first computed, so a menu left open past midnight
// sees the new day only at its next visit.

#include <vector>

#include "meta/MetaData.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/text/DateTime.h"

namespace engine {
class GameObject;
}

namespace HX::Reward {

class DailyReward : public engine::Component {
  public:
    static constexpr const char* LAST_REWARD_TIME = "LastRewardTime";  // the last claim, round-trip text
    static constexpr const char* LAST_REWARD = "LastReward";           // index of the next reward
    static constexpr const char* FMT = "O";

    static inline DailyReward* Instance = nullptr;

    engine::DateTime timer;           // local time of this visit, taken once
    engine::DateTime lastRewardTime;  // the last claim, as stored
    bool IsAvailable = false;         // a reward may be claimed now
    int RewardIndex = 0;              // the reward to claim next, 0..6 (7 after index 6, 0 once available)
    bool isInitialized = false;       // `timer` has been taken

    void Awake() override;
    void OnDestroy() override;
    static void RegisterOperations(engine::OperationTable& ops);

    void Initialize();
    void CheckRewards();
    // Claims when a reward is available; true when it did (only then is anything to be granted).
    bool ClaimPrize();

    // Test operations of the popup's debug buttons.
    void OnResetClick();        // forgets every claim
    void OnAdvanceDayClick();   // `timer` one day on, then CheckRewards
    void OnAdvanceHourClick();  // `timer` one hour on, then CheckRewards
};

// The popup. Its claim button is the first button among its children.
class DailyRewardClaim : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> rewards;  // one picture per reward index
    // Where a day's reward is granted once the mode it opens is open already: its own picture
    // (null for days without one).
    std::vector<engine::Ref<engine::GameObject>> fallbackRewards;
    std::vector<ClaimReward> grants;  // what each index grants, parallel to `rewards`
    int rewardIndex = 0;              // the reward on offer

    static void RegisterOperations(engine::OperationTable& ops);

    // Opens the popup over the menu when a reward is available; nothing otherwise.
    void Show();
    void OnClaimReward();
    void OnEnd();  // closes the popup

    // The debug buttons: DailyReward's test operations, then the popup shows the state they leave.
    void OnResetClick();
    void OnAdvanceDayClick();
    void OnAdvanceHourClick();

  private:
    void ShowPicture();
    void SetClaimable(bool claimable);
};

}  // namespace HX::Reward
