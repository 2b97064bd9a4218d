/*
 * Activates the panel and fills whichever of its title, message and icon widgets are present.
 */
#include "mission/InventoryDailogBox.h"

#include "platform/object/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace HX {

void InventoryDailogBox::Show(const std::string& _title, const std::string& _msg,
                              engine::ui::SpritePtr _icon) {
    gameObject()->SetActive(true);
    if (auto* t = title.get()) t->text = _title;
    if (auto* m = message.get()) m->text = _msg;
    if (auto* image = icon.get()) {
        // Reads _icon before the move below empties it; without a picture the image is hidden and
        // keeps its old sprite.
        image->gameObject()->SetActive(_icon != nullptr);
        if (_icon) image->sprite = std::move(_icon);
    }
}

}  // namespace HX
