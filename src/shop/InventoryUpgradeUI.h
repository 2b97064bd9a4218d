#pragma once
// One stat row of the weapon screen (power, zoom, stability, clip, infrared): the current value,
// the gain of the next step, and a highlight replayed after an upgrade.

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace HX {

class InventoryUpgradeUI : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> Value;            // the current value ("12", "1.5")
    engine::Ref<engine::ui::Text> UpgradeValue;     // the next step's gain ("+3"); owned weapons only
    engine::Ref<engine::GameObject> upgradeEffect;  // highlight after an upgrade
    float effectDelay = 0.0f;                       // seconds before the highlight starts [>= 0]

    static constexpr double kEffectSeconds = 1.3;  // how long the highlight stays

    // upgrade false: shows v and the gain at once. upgrade true: after effectDelay the highlight
    // and v (gain hidden), 1.3 s later the row as after Show(v, add, true, false). Every call
    // first cancels the timers of an earlier upgrade, so a row refilled for another weapon keeps
    // that weapon's numbers.
    void Show(float v, float add, bool isPurchased, bool upgrade);
    // An upgrade's highlight still to come or on.
    bool pending() const { return highlight_.IsActive() || settle_.IsActive(); }

  private:
    void CancelPending();

    engine::Tween highlight_;
    engine::Tween settle_;
};

}  // namespace HX
