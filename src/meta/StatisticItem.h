#pragma once
// One tile of the statistics panel: title, detail and the running total, rounded ("00").

#include "core/AchievementRecords.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace HX {

class StatisticItem : public engine::Component {
  public:
    Statistic::Item item;  // the entry shown; set when the tile is made
    bool hasItem = false;  // SetData does nothing until an entry is set
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> detail;
    engine::Ref<engine::ui::Text> count;  // the total: 7.4 -> "07", 123.6 -> "124"
    engine::Ref<engine::ui::Image> icon;

    static void RegisterOperations(engine::OperationTable& ops);

    // Gives the tile its entry and fills it.
    void Set(const Statistic::Item& entry);
    void SetData();
};

}  // namespace HX
