#pragma once
// The base of everything the canvas draws (images, text labels). A graphic fills its
// RectTransform's rectangle; it takes pointer hits when `raycastTarget` is set, so an invisible
// image (colour alpha 0) still blocks the pointer: that is how full-screen blockers are made.

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/render/Color.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

class Painter;

class Graphic : public Component {
  public:
    Color color = Color::White();  // straight alpha
    bool raycastTarget = true;     // takes pointer hits

    RectTransform* rectTransform() const;
    // Colour multiplier owned by a Selectable's transition (pressed, disabled tint).
    Vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};

    // Sets the alpha of `color` only (fades).
    void SetAlpha(float a) { color.a = a; }

    // Adds this graphic's triangles in its local space (canvas units, relative to the pivot).
    virtual void Populate(Painter& painter) = 0;
    // Whether a screen point (pixels, +y up) hits this graphic; the rectangle by default.
    virtual bool HitTest(Vec2 screenPoint) const;

    // Layout sizes along an axis (canvas units); negative: no opinion.
    virtual float MinSize(Axis) const { return 0.0f; }
    virtual float PreferredSize(Axis) const { return -1.0f; }
};

}  // namespace engine::ui
