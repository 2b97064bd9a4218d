#pragma once
// The daily bonus calendar: a row of tiles, one per day, of which today's may be claimed once.
// The day from which the next tile may be claimed is stored under the current year's number, a
// key the prize wheel also keeps its next free-spin day under: a claim here spends today's free
// spin there, and the other way round.
//
// The state is taken when the component is created with the menu; the panel shows the tiles
// one after the other each time it opens, and counts down to midnight while nothing is due.

#include <optional>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/text/DateTime.h"
#include "platform/time/Routine.h"
#include "platform/ui/Sprite.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace HX::Reward {

class DailyBonusItem;

class DailyBonus : public engine::Component {
  public:
    enum class RewardType : int32_t { Cash = 0, Flash = 1, Grenade = 2, Health = 3, Energy = 4, Shield = 5 };
    static const char* RewardTypeName(RewardType type);

    struct RewardItem {
        std::string title;
        engine::ui::SpritePtr icon;
        int reward = 0;  // amount; Cash and Energy are credited on the claim
        RewardType rewardType = RewardType::Cash;
        bool IsAvailable = false;
        bool IsCollected = false;
    };

    static constexpr const char* IndexString = "RewardIndex";  // the entry claimed last
    static inline DailyBonus* Instance = nullptr;

    engine::Ref<DailyBonusItem> itemTemplate;            // an inactive tile, copied once per entry
    engine::Ref<engine::ui::RectTransform> uiGroup;      // parent of the tiles
    engine::Ref<engine::ui::Text> nextRewarTime;         // "Claim Your Reward" or the countdown
    engine::Ref<engine::GameObject> panel;               // the calendar's window, opened by the menu
    std::vector<RewardItem> rewardItems;                 // the calendar, one entry per day
    std::vector<engine::Ref<DailyBonusItem>> groupList;  // the tiles, in calendar order
    engine::Ref<DailyBonusItem> dbItem;                  // the tile made last
    engine::DateTime dt;                                 // local now, refreshed every frame
    int rewardIndex = 0;                                 // today's entry
    bool HasReward = false;                              // today's entry may be claimed

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    static void RegisterOperations(engine::OperationTable& ops);

    void Create();
    // Shows the tiles one by one, 0.1 s apart (game time).
    engine::Routine Show();
    void Claimed();

    // The menu's calendar button and the panel's close button.
    void Open();
    void Close();

    // "HH:MM:SS" until the next local midnight (hours of the day part: at midnight itself 00:00:00).
    static std::string TimeToMidnight(const engine::DateTime& now);

  private:
    engine::RoutineHandle showing_;
};

class DailyBonusItem : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> reward;     // "05/Cash"
    engine::Ref<engine::GameObject> claim;    // shown while the tile can be claimed
    engine::Ref<engine::GameObject> claimed;  // shown once collected
    std::optional<DailyBonus::RewardItem> myItem;

    void Awake() override;  // wires the tile's button to OnItemClick
    static void RegisterOperations(engine::OperationTable& ops);

    void SetData(const DailyBonus::RewardItem& _item);
    void OnItemClick();
};

}  // namespace HX::Reward
