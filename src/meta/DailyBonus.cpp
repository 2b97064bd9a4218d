/*
 * Works out which calendar entry is due, builds one tile per entry and books the claim. Awake
 * compares today's day of the year with the day stored under the current year, sets HasReward and
 * rewardIndex, and only then calls Create, which derives the tiles' flags from both. A tap runs
 * from DailyBonusItem::OnItemClick through DailyBonus::Instance to Claimed, which writes the
 * profile before it grants the prize. Update renews the clock and the label but leaves HasReward
 * alone.
 */
#include "meta/DailyBonus.h"

#include <cstdio>

#include "core/Controller.h"
#include "meta/RewardGrants.h"
#include "platform/object/GameObject.h"
#include "platform/object/Operations.h"
#include "platform/object/Transform.h"
#include "platform/store/KeyValueStore.h"
#include "platform/text/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace HX::Reward {
namespace {

engine::KeyValueStore& Profile() {
    return engine::KeyValueStore::Profile();
}

// Pads to two digits: 5 becomes "05", while 150 stays "150". Sixteen bytes hold any 32-bit int
// with its sign.
std::string Two(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

const char* DailyBonus::RewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::Cash:
            return "Cash";
        case RewardType::Flash:
            return "Flash";
        case RewardType::Grenade:
            return "Grenade";
        case RewardType::Health:
            return "Health";
        case RewardType::Energy:
            return "Energy";
        case RewardType::Shield:
            return "Shield";
    }
    return "";
}

std::string DailyBonus::TimeToMidnight(const engine::DateTime& now) {
    // Midnight at the start of tomorrow minus now: 22:58:30 leaves 01:01:30.
    const engine::TimeSpan left = now.Date().AddDays(1) - now;
    return Two(left.Hours()) + ":" + Two(left.Minutes()) + ":" + Two(left.Seconds());
}

void DailyBonus::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("Create", &DailyBonus::Create);
    ops.Add("Claimed", &DailyBonus::Claimed);
    ops.Add("Open", &DailyBonus::Open);
    ops.Add("Close", &DailyBonus::Close);
}

void DailyBonus::Awake() {
    Instance = this;
    dt = engine::Clock::Now();
    const std::string k = std::to_string(dt.Year());
    // Today is the default, so without a key for this year the test below passes and a reward is
    // due. After a claim on day 40 the key holds 41: day 40 fails the test, day 41 passes.
    const int n = Profile().GetInt(k, dt.DayOfYear());
    HasReward = dt.DayOfYear() >= n;
    // The default of -1 becomes entry 0 through the + 1 below when a reward is due. When none is
    // due, the stored index is used as it stands.
    int stored = Profile().GetInt(IndexString, HasReward ? -1 : 0);
    // A negative index would keep every tile from being claimable: it reads as absent.
    if (stored < 0 && Profile().HasKey(IndexString)) {
        engine::Log::Warning(std::string("profile: '") + IndexString + "' holds " + std::to_string(stored) +
                             ", no calendar entry; read as absent");
        stored = HasReward ? -1 : 0;
    }
    rewardIndex = HasReward ? stored + 1 : stored;
    // The calendar starts over after its last entry: with 7 entries, a stored 6 gives 7 on the
    // next due day, which becomes 0. It also catches an index left from a longer calendar.
    if (rewardIndex >= static_cast<int>(rewardItems.size())) rewardIndex = 0;
    Create();
}

void DailyBonus::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DailyBonus::Update() {
    dt = engine::Clock::Now();
    if (auto* label = nextRewarTime.get()) label->text = HasReward ? "Claim Your Reward" : TimeToMidnight(dt);
}

// Tiles are appended to groupList and earlier ones are kept, so this is for one call per
// component.
void DailyBonus::Create() {
    const DailyBonusItem* templ = itemTemplate.get();
    engine::Transform* parent = uiGroup.get() ? uiGroup->transform() : nullptr;
    if (!templ || !parent) return;
    for (size_t i = 0; i < rewardItems.size(); ++i) {
        RewardItem& entry = rewardItems[i];
        const int index = static_cast<int>(i);
        // With rewardIndex 2 and a reward due, entries 0 and 1 are collected, 2 is available and
        // later ones are neither. With none due, entries 0 to 2 are collected.
        entry.IsAvailable = HasReward && index == rewardIndex;
        entry.IsCollected = index < rewardIndex || (index == rewardIndex && !HasReward);
        engine::GameObject* copy = engine::Instantiate(*templ->gameObject(), parent);
        copy->name = "Day_" + std::to_string(i);
        auto* tile = copy->GetComponent<DailyBonusItem>();
        groupList.emplace_back(tile);
        dbItem = tile;
        copy->SetActive(true);
        // The tile keeps a copy of the entry, so both flags must be set before this call.
        tile->SetData(entry);
    }
}

// Hides the whole row first, then reveals it in calendar order with a wait after each tile, so 7
// tiles take about 0.7 s. The loop keeps its place in groupList across the waits, so the list must
// not change meanwhile.
engine::Routine DailyBonus::Show() {
    for (const auto& tile : groupList)
        if (auto* t = tile.get()) t->gameObject()->SetActive(false);
    for (const auto& tile : groupList) {
        if (auto* t = tile.get()) t->gameObject()->SetActive(true);
        co_await engine::WaitForSeconds(0.1);
    }
}

// The caller must have checked that a claim is due, as OnItemClick does. A claim on day 365 stores
// 366 under the old year; the new year reads a key of its own.
void DailyBonus::Claimed() {
    Profile().SetInt(IndexString, rewardIndex);
    Profile().SetInt(std::to_string(dt.Year()), dt.DayOfYear() + 1);
    HasReward = false;
    if (rewardIndex >= 0 && static_cast<size_t>(rewardIndex) < rewardItems.size()) {
        RewardItem& entry = rewardItems[rewardIndex];
        entry.IsCollected = true;
        if (Controller* game = Controller::Instance)
            GrantPrize(*game, static_cast<int>(entry.rewardType), entry.reward);
    }
}

void DailyBonus::Open() {
    engine::GameObject* window = panel.get();
    if (!window) return;
    window->SetActive(true);
    // A run still under way is stopped, or two of them would switch the same tiles on and off
    // against each other.
    StopRoutine(showing_);
    showing_ = StartRoutine(Show());
}

void DailyBonus::Close() {
    StopRoutine(showing_);
    if (auto* window = panel.get()) window->SetActive(false);
}

// ---- DailyBonusItem ----

void DailyBonusItem::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnItemClick", &DailyBonusItem::OnItemClick);
}

void DailyBonusItem::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::ui::Button>()) {
        button->onClick.RemoveAll();
        button->onClick.Add([self = engine::Ref<DailyBonusItem>(this)] {
            if (auto* s = self.get()) s->OnItemClick();
        });
    }
}

void DailyBonusItem::SetData(const DailyBonus::RewardItem& _item) {
    // OnItemClick passes the tile's own myItem in, so this may assign the value to itself, which
    // leaves it unchanged.
    myItem = _item;
    const bool claimable = _item.IsAvailable && !_item.IsCollected;
    if (auto* t = title.get()) t->text = _item.title;
    if (auto* i = icon.get()) i->sprite = _item.icon;
    if (auto* r = reward.get())
        r->text = Two(_item.reward) + "/" + DailyBonus::RewardTypeName(_item.rewardType);
    if (auto* o = claim.get()) o->SetActive(claimable);
    if (auto* o = claimed.get()) o->SetActive(_item.IsCollected);
    transform()->SetLocalScale(engine::Vec3(claimable ? 1.12f : 1.0f));
    if (auto* button = gameObject()->GetComponent<engine::ui::Button>()) button->interactable = claimable;
}

void DailyBonusItem::OnItemClick() {
    // Only today's tile takes a claim (its button is the only clickable one).
    if (!myItem || !myItem->IsAvailable || myItem->IsCollected) return;
    // Marked before the redraw and before the claim is booked, so a second tap ends at the check
    // above. Claimed marks the calendar's own entry separately.
    myItem->IsCollected = true;
    SetData(*myItem);
    if (auto* bonus = DailyBonus::Instance) bonus->Claimed();
}

}  // namespace HX::Reward
