#pragma once
// A titled bar with a percentage: the weapon screen shows the shown weapon's upgrade progress on it.

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace HX {

class ProgressBarUI : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> title;    // the bar's title
    engine::Ref<engine::ui::Text> ratio;    // "75 %"
    engine::Ref<engine::ui::Image> filler;  // filled horizontally by current / max

    // Names the object after the title and shows current of max; a max of 0 or less shows an
    // empty bar and "00 %" (a division by it would fill nothing sensible).
    void Show(const std::string& _title, float current, float max);
};

}  // namespace HX
