#pragma once
// One tile of the achievements panel: title, detail, "count / target", a bar filled by the
// progress, and a collect button once the target is reached; after collecting, a collected mark.

#include <cstddef>

#include "core/AchievementRecords.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace HX {

class AchievementItem : public engine::Component {
  public:
    Achievement::Item item;  // the entry shown; set when the tile is made
    bool hasItem = false;    // SetData does nothing until an entry is set
    size_t index = 0;        // the entry's position in Controller::achievements
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> detail;
    engine::Ref<engine::ui::Text> count;  // "3 / 10"
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Image> filler;      // filled by count / target (full above 1)
    engine::Ref<engine::ui::Button> completed;  // collect; shown once the target is reached
    engine::Ref<engine::GameObject> collected;  // shown once collected
    engine::Ref<engine::ui::Text> rewardText;   // optional: the gold the entry pays

    static void RegisterOperations(engine::OperationTable& ops);

    // Gives the tile its entry and fills it.
    void Set(const Achievement::Item& entry, size_t position);
    void SetData();
    // Collects the entry through the controller (once: the gold is credited with the mark) and
    // refreshes the tile.
    void CollectReward();
};

}  // namespace HX
