/*
 * Builds the shared pieces of the menu's panels through the UI factory and keeps no state of its
 * own. A panel starts with ModalWindow, then places labels, pictures and a close button under the
 * window it returns. No click handler is attached here, so the caller has to wire the close button
 * itself.
 */
#include "scenes/prefabs/MetaPanelKit.h"

#include "platform/object/GameObject.h"
#include "platform/text/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"
#include "scenes/menu/MenuPictures.h"
#include "scenes/prefabs/GameIcons.h"

namespace scenes::meta {

namespace ui = engine::ui;

ui::SpritePtr Picture(HX::MetaPicture picture) {
    switch (picture) {
        case HX::MetaPicture::Cash:
            return icons::Cash();
        case HX::MetaPicture::Gold:
            return icons::Gold();
        case HX::MetaPicture::Energy:
            return icons::Energy();
        case HX::MetaPicture::Dinosaur:
            return menu::DinosaurPicture();
        case HX::MetaPicture::Rank:
            return icons::Rank();
    }
    // Reached only by a value with no case above. The switch has no default, so compilers that
    // check enum coverage can point here when a picture is added.
    return nullptr;
}

ui::Text* Label(const std::string& name, ui::RectTransform* parent, const std::string& text, int size,
                engine::Color color, const ui::Place& place, bool bold) {
    return ui::CreateText(name, parent, text, {size, color, ui::TextAnchor::MiddleCenter, bold}, place);
}

ui::RectTransform* ModalWindow(const std::string& name, ui::RectTransform* parent, engine::Vec2 size,
                               engine::Vec2 position) {
    ui::Image* shade =
        ui::CreateImage(name, parent, nullptr, engine::Color(0.0f, 0.0f, 0.0f, 0.6f), {}, ui::Taps::Catch);
    // Closing a panel has to act on this shade: hiding the window alone would leave the dimming in
    // place, still catching taps.
    shade->rectTransform()->Stretch();
    return ui::CreateImage("Window", shade->rectTransform(), ui::UiSprites::Panel(), kWindow,
                           {{0.5f, 0.5f}, position, size}, ui::Taps::Catch)
        ->rectTransform();
}

ui::Button* CloseButton(ui::RectTransform* window) {
    // Anchored to the corner (1, 1), so the offset of -50 on both axes moves the disc into the
    // window.
    ui::Button* button = ui::CreateButton("Close", window, ui::UiSprites::Disc(), kRust, "",
                                          {{1.0f, 1.0f}, {-50, -50}, {84, 84}});
    ui::CreateImage("Icon", ui::RectTransform::Of(button->gameObject()), ui::UiSprites::Close(), kInk,
                    {{0.5f, 0.5f}, {0, 0}, {42, 42}});
    return button;
}

bool DebugButtonsShown() {
#ifndef NDEBUG
    return true;
#else
    // Compares for equality, so any other console level hides the buttons. The level is read on
    // each call, not remembered.
    return engine::Log::ConsoleLevel() == engine::LogLevel::Debug;
#endif
}

}  // namespace scenes::meta
