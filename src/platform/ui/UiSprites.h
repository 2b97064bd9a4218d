#pragma once
// The toolkit's pictures, drawn in code (ShapePainter.h) and cached by name, so panels, buttons,
// gauges and the plain icons look finished without any art files. Shapes meant to be tinted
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

    // Icons.
    static SpritePtr Lock();  // padlock
    static SpritePtr Pause();
    static SpritePtr Close();
};

}  // namespace engine::ui
