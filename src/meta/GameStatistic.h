#pragma once
// The statistics panel: one tile per entry of Controller::statistics, copied from the tile
// template under the list's group when the panel is created.

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace HX {

class StatisticItem;

class GameStatistic : public engine::Component {
  public:
    engine::Ref<StatisticItem> itemTemplate;         // an inactive tile, copied once per entry
    engine::Ref<engine::ui::RectTransform> uiGroup;  // parent of the tiles

    void Awake() override { Create(); }
    static void RegisterOperations(engine::OperationTable& ops);

    // Reads the stored totals into the controller's entries and makes their tiles, in order.
    void Create();
};

}  // namespace HX
