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
// The zoom dial: a fixed scale with a mark for each magnification from 4x (left of the top) to
// 12x (right of it), and a needle over it. The needle is drawn at kNeedleRest degrees clockwise
// from the top and turned counter-clockwise by the dial's angle (5 at 12x .. 65 at 4x), so it
// sweeps the scale's kDialSweep degrees either side of the top.
inline constexpr float kDialSweep = 30.0f;
inline constexpr float kNeedleRest = 35.0f;
engine::ui::SpritePtr ZoomScale();
engine::ui::SpritePtr ZoomNeedle();

engine::ui::SpritePtr FireIcon();     // a cartridge
engine::ui::SpritePtr AimIcon();      // scope circle with a cross
engine::ui::SpritePtr ReloadIcon();   // a circular arrow
engine::ui::SpritePtr ThermalIcon();  // a flame
engine::ui::SpritePtr ArrowIcon(bool right);
engine::ui::SpritePtr PlayIcon();  // a triangle
engine::ui::SpritePtr HomeIcon();  // a house
engine::ui::SpritePtr NextIcon();  // a double chevron

}  // namespace scenes::hud
