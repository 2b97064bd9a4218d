#pragma once
// A value row of the interface: "current / max" text, a bar filled by the fraction, a title and
// an icon; the HUD's ammunition display is one. Every reference is optional.

#include <string>

#include "platform/object/Component.h"
#include "platform/ui/Sprite.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace HX {

class UIDetail : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> value;  // "05 / 10"
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Image> fill;  // filled by min / max
    engine::Ref<engine::ui::Image> icon;

    // min is the current amount, max the full amount.
    void Show(float min, float max);
    void Show(float min, float max, const std::string& name) { SetValue(min, max, &name, nullptr); }
    void Show(float min, float max, const engine::ui::SpritePtr& _icon) {
        SetValue(min, max, nullptr, &_icon);
    }
    void Show(float min, float max, const std::string& name, const engine::ui::SpritePtr& _icon) {
        SetValue(min, max, &name, &_icon);
    }
    // Points the row at other labels.
    void SetText(engine::ui::Text* _title, engine::ui::Text* _value);
    void SetValue(float min, float max, const std::string* name, const engine::ui::SpritePtr* picture);
};

}  // namespace HX
