#pragma once
// The mission HUD's pictures, drawn in code and cached by name: one rifle-scope lens per scope
// index (each with its own reticle), the zoom dial, and the icons of the on-screen controls.
// Icons are white on transparent so that buttons tint them.

#include "platform/ui/Sprite.h"

namespace scenes::hud {

inline constexpr int kScopeStyles = 6;  // scope indices 0 .. 5, one per rifle

// A square lens: black outside the glass, a soft dark rim inside it and the reticle of `style`
// (0 duplex, 1 mil-dot, 2 circle and dot, 3 three posts, 4 chevron with stadia, 5 lit centre
// ring). Styles outside the range wrap.
engine::ui::SpritePtr ScopeLens(int style);
// The zoom dial: a ring of ticks with a heavier mark at the top, meant to be turned.
engine::ui::SpritePtr ZoomDial();

engine::ui::SpritePtr FireIcon();     // a cartridge
engine::ui::SpritePtr AimIcon();      // scope circle with a cross
engine::ui::SpritePtr ReloadIcon();   // a circular arrow
engine::ui::SpritePtr ThermalIcon();  // a flame
engine::ui::SpritePtr ArrowIcon(bool right);
engine::ui::SpritePtr PlayIcon();  // a triangle
engine::ui::SpritePtr HomeIcon();  // a house
engine::ui::SpritePtr NextIcon();  // a double chevron

}  // namespace scenes::hud
