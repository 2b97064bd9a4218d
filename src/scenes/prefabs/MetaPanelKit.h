#pragma once
// What the menu's daily panels (the reward popup, the calendar, the prize wheel) share: their
// palette, the pictures meta.xml names, and a few builders.

#include <string>

#include "meta/MetaData.h"
#include "platform/render/Color.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiFactory.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace scenes::meta {

inline const engine::Color kInk{0.95f, 0.96f, 0.92f, 1.0f};
inline const engine::Color kDim{0.70f, 0.74f, 0.68f, 1.0f};
inline const engine::Color kGold{0.98f, 0.80f, 0.30f, 1.0f};
inline const engine::Color kMoss{0.36f, 0.55f, 0.24f, 1.0f};
inline const engine::Color kRust{0.72f, 0.30f, 0.16f, 1.0f};
inline const engine::Color kWindow{0.06f, 0.09f, 0.07f, 0.97f};
inline const engine::Color kTile{0.12f, 0.17f, 0.14f, 0.95f};

engine::ui::SpritePtr Picture(HX::MetaPicture picture);

engine::ui::Text* Label(const std::string& name, engine::ui::RectTransform* parent, const std::string& text,
                        int size, engine::Color color, const engine::ui::Place& place, bool bold = false);

// A full-screen shade that swallows taps, with a framed window in its middle; returns the window.
// The shade is the returned window's parent.
engine::ui::RectTransform* ModalWindow(const std::string& name, engine::ui::RectTransform* parent,
                                       engine::Vec2 size, engine::Vec2 position = {0.0f, 0.0f});
// The round close button at the window's top right corner.
engine::ui::Button* CloseButton(engine::ui::RectTransform* window);
// Whether the hidden test buttons are drawn: in a debug build, or with --verbose.
bool DebugButtonsShown();

}  // namespace scenes::meta
