/*
 * Decides whether the daily reward is due, books the claim and drives the popup that offers it.
 * CheckRewards reads the last claim and the next index from the profile and compares them with
 * `timer`, which Initialize takes once. The popup reads IsAvailable and RewardIndex through
 * DailyReward::Instance. ShowPicture has to run before a claim, because it fixes the popup's own
 * rewardIndex; OnClaimReward then calls ClaimPrize and grants by that index only if the claim was
 * accepted.
 */
#include "meta/DailyReward.h"

#include <cmath>

#include "core/Controller.h"
#include "meta/RewardGrants.h"
#include "platform/object/GameObject.h"
#include "platform/object/Operations.h"
#include "platform/object/Transform.h"
#include "platform/store/KeyValueStore.h"
#include "platform/text/Log.h"
#include "platform/ui/Button.h"

namespace HX::Reward {
namespace {

engine::KeyValueStore& Profile() {
    return engine::KeyValueStore::Profile();
}

// A stored index below 0 is no index at all: read as absent (0), and said so.
int StoredIndex(const char* key) {
    const int value = Profile().GetInt(key, 0);
    if (value >= 0) return value;
    engine::Log::Warning(std::string("profile: '") + key + "' holds " + std::to_string(value) +
                         ", no reward index; read as absent (0)");
    return 0;
}

}  // namespace

// ---- DailyReward ----

void DailyReward::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("CheckRewards", &DailyReward::CheckRewards);
    ops.Add("OnResetClick", &DailyReward::OnResetClick);
    ops.Add("OnAdvanceDayClick", &DailyReward::OnAdvanceDayClick);
    ops.Add("OnAdvanceHourClick", &DailyReward::OnAdvanceHourClick);
}

void DailyReward::Awake() {
    Instance = this;
    CheckRewards();
}

void DailyReward::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DailyReward::Initialize() {
    timer = engine::Clock::Now();
    isInitialized = true;
}

void DailyReward::CheckRewards() {
    // The clock is read on the first call only; later calls reuse `timer`, which the debug steps
    // may have moved.
    if (!isInitialized) Initialize();
    const std::string s = Profile().GetString(LAST_REWARD_TIME, "");
    RewardIndex = StoredIndex(LAST_REWARD);
    engine::Log::Debug("last Claim Time :" + s + "/  Last reward :" + std::to_string(RewardIndex));
    // A text that is not a round-trip time would keep the reward away for ever (only a claim
    // rewrites it): it is treated as no claim yet.
    const bool parsed = !s.empty() && engine::DateTime::ParseRoundTrip(s, lastRewardTime);
    if (!parsed) {
        if (!s.empty())
            engine::Log::Warning(std::string("profile: '") + LAST_REWARD_TIME + "' holds '" + s +
                                 "', no round-trip time; read as the first visit");
        // The first visit is stored as if it were a claim, so the waiting time for the first
        // reward starts here.
        Profile().SetString(LAST_REWARD_TIME, timer.ToRoundTripString());
        return;  // nothing on the first day
    }
    // Two measures are needed: from 23:00 to 01:00 the next day, h is only 2 but d is 1, so the
    // reward is due. From December 31 to January 1, d is negative and only h can make it due.
    const double h = (timer - lastRewardTime).TotalHours();
    const int d = timer.DayOfYear() - lastRewardTime.DayOfYear();
    engine::Log::Debug("Last claim was Day : " + std::to_string(d) + " hours ago." +
                       std::to_string(static_cast<long long>(h)));
    // The size of h counts, not its sign: a stored time 30 hours ahead of `timer` also makes the
    // reward due.
    if (std::abs(h) >= 24.0) {
        IsAvailable = true;
    } else {
        IsAvailable = d > 0;
        if (d < 1) return;
    }
    // Reached only when a reward is due. Claiming index 6 stores 7; the next due day turns that
    // into 0 here, and the claim after it stores 1.
    if (RewardIndex == 7) RewardIndex = 0;
    engine::Log::Debug(std::string("Player can claim prize ") + (IsAvailable ? "True" : "False"));
}

bool DailyReward::ClaimPrize() {
    // Kept aside for the return value, since IsAvailable is cleared below and worked out again by
    // CheckRewards.
    const bool claimed = IsAvailable;
    if (claimed) {
        Profile().SetInt(LAST_REWARD, RewardIndex + 1);
        Profile().SetString(LAST_REWARD_TIME, timer.ToRoundTripString());
        IsAvailable = false;
        if (auto* game = Controller::Instance) game->DesignEvent("DailyReward");
    } else {
        engine::Log::Debug(std::string("Cannot Claim this reward! Can only claim reward #") +
                           (IsAvailable ? "True" : "False"));
    }
    // Reads back what was just stored: h and d are both 0, so the reward stays unavailable while
    // RewardIndex moves on to the next one.
    CheckRewards();
    return claimed;
}

// Clears the profile only. RewardIndex in memory keeps its value until CheckRewards runs again.
void DailyReward::OnResetClick() {
    Profile().DeleteKey(LAST_REWARD);
    Profile().DeleteKey(LAST_REWARD_TIME);
}

void DailyReward::OnAdvanceDayClick() {
    // Steps add up over several taps and leave the real clock alone. One day on from a claim makes
    // h 24, which is enough for the next reward.
    timer = timer.AddDays(1);
    CheckRewards();
}

void DailyReward::OnAdvanceHourClick() {
    timer = timer.AddHours(1);
    CheckRewards();
}

// ---- DailyRewardClaim ----

void DailyRewardClaim::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("Show", &DailyRewardClaim::Show);
    ops.Add("OnClaimReward", &DailyRewardClaim::OnClaimReward);
    ops.Add("OnEnd", &DailyRewardClaim::OnEnd);
    ops.Add("OnResetClick", &DailyRewardClaim::OnResetClick);
    ops.Add("OnAdvanceDayClick", &DailyRewardClaim::OnAdvanceDayClick);
    ops.Add("OnAdvanceHourClick", &DailyRewardClaim::OnAdvanceHourClick);
}

void DailyRewardClaim::ShowPicture() {
    const DailyReward* state = DailyReward::Instance;
    if (!state || rewards.empty()) return;
    // The remainder keeps the index inside the picture list: 7 with seven pictures gives 0.
    // StoredIndex has already ruled out negative values, so the result is never below 0.
    rewardIndex = state->RewardIndex % static_cast<int>(rewards.size());
    const Controller* game = Controller::Instance;
    // A day whose mode is open already shows what it gives instead.
    const bool fallback = game && static_cast<size_t>(rewardIndex) < grants.size() &&
                          grants[rewardIndex].grant.kind == MetaRewardKind::DinoMode && DinoModeOpen(*game) &&
                          static_cast<size_t>(rewardIndex) < fallbackRewards.size() &&
                          fallbackRewards[rewardIndex].get();
    // Every picture is set, not just the current one, so the one shown before disappears. For the
    // current index either the normal or the fallback picture is chosen.
    for (size_t i = 0; i < rewards.size(); ++i) {
        const bool shown = static_cast<int>(i) == rewardIndex;
        if (auto* picture = rewards[i].get()) picture->SetActive(shown && !fallback);
        if (i < fallbackRewards.size())
            if (auto* picture = fallbackRewards[i].get()) picture->SetActive(shown && fallback);
    }
}

void DailyRewardClaim::SetClaimable(bool claimable) {
    // A button placed ahead of the claim button in the hierarchy would be switched in its place.
    if (auto* button = gameObject()->GetComponentInChildren<engine::ui::Button>(true))
        button->interactable = claimable;
}

void DailyRewardClaim::Show() {
    const DailyReward* state = DailyReward::Instance;
    if (!state || !state->IsAvailable) return;
    // Picture and button are set up before the popup is activated, so it opens with the right
    // content.
    ShowPicture();
    SetClaimable(true);
    gameObject()->SetActive(true);
    // Last among its siblings, so that it is drawn over them.
    gameObject()->transform()->SetAsLastSibling();
}

void DailyRewardClaim::OnClaimReward() {
    DailyReward* state = DailyReward::Instance;
    if (!state) return;
    // A refused claim grants nothing (the button may be tapped again before it greys out).
    if (state->ClaimPrize()) {
        Controller* game = Controller::Instance;
        // Grants by the popup's own index, the one whose picture was shown. The state's
        // RewardIndex has already moved on inside ClaimPrize.
        if (game && static_cast<size_t>(rewardIndex) < grants.size()) Grant(*game, grants[rewardIndex]);
    }
    SetClaimable(false);
}

void DailyRewardClaim::OnEnd() {
    gameObject()->SetActive(false);
}

void DailyRewardClaim::OnResetClick() {
    if (auto* state = DailyReward::Instance) state->OnResetClick();
}

// Refreshes the popup without opening it. After a claim, one step makes the button clickable
// again.
void DailyRewardClaim::OnAdvanceDayClick() {
    if (auto* state = DailyReward::Instance) {
        state->OnAdvanceDayClick();
        ShowPicture();
        SetClaimable(state->IsAvailable);
    }
}

// Hours add up: after a claim the button comes back once the steps pass midnight within the same
// year, or reach 24 hours in all.
void DailyRewardClaim::OnAdvanceHourClick() {
    if (auto* state = DailyReward::Instance) {
        state->OnAdvanceHourClick();
        ShowPicture();
        SetClaimable(state->IsAvailable);
    }
}

}  // namespace HX::Reward
