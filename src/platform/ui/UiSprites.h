#pragma once
// The interface's pictures, drawn in code (anti-aliased shapes) and cached by name, so panels,
// buttons, gauges and icons look finished without any art files. Shapes meant to be tinted
// (panels, buttons, bars, discs, rings) are white with soft shading; icons carry their colours.

#include "platform/ui/Sprite.h"

namespace engine::ui {

class UiSprites {
  public:
    // Nine-sliced rounded rectangle with a light top and a thin darker rim (panels, cards).
    static SpritePtr Panel();
    // Nine-sliced rounded button with a bevel and a darker lip along the bottom.
    static SpritePtr Button();
    // Nine-sliced pill for bars and gauges (radius half the height).
    static SpritePtr Bar();
    // Filled disc and ring, for round buttons and radial gauges.
    static SpritePtr Disc();
    static SpritePtr Ring();
    // Soft dark vignette for full-screen dimmers behind popups.
    static SpritePtr Shade();

    // Coloured icons.
    static SpritePtr Cash();       // green banknote
    static SpritePtr Gold();       // gold coin
    static SpritePtr Energy();     // lightning bolt
    static SpritePtr Rank();       // star badge
    static SpritePtr Lock();       // padlock
    static SpritePtr Scope();      // rifle scope reticle (full-screen overlay: dark outside the lens)
    static SpritePtr Crosshair();  // thin cross with a centre gap
    static SpritePtr Pause();
    static SpritePtr Close();
};

}  // namespace engine::ui
