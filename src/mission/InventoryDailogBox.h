#pragma once
// A small message panel announcing a pickup: title, text and an optional icon.

#include <string>

#include "platform/object/Component.h"
#include "platform/ui/Sprite.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace HX {

class InventoryDailogBox : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> message;
    engine::Ref<engine::ui::Image> icon;  // shown only when Show is given a picture

    void Show(const std::string& _title, const std::string& _msg, engine::ui::SpritePtr _icon);
};

}  // namespace HX
