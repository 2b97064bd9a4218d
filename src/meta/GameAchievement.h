#pragma once
// The achievements panel: one tile per entry of Controller::achievements, copied from the tile
// template under the list's group when the panel is created.

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace HX {

class AchievementItem;

class GameAchievement : public engine::Component {
  public:
    engine::Ref<AchievementItem> itemTemplate;       // an inactive tile, copied once per entry
    engine::Ref<engine::ui::RectTransform> uiGroup;  // parent of the tiles

    void Awake() override { Create(); }
    static void RegisterOperations(engine::OperationTable& ops);

    // Reads the stored counts into the controller's entries and makes their tiles, in order.
    void Create();
};

}  // namespace HX
