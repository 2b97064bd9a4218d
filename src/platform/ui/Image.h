#pragma once
// A picture on the interface: a sprite (or plain colour without one) drawn simple, nine-sliced
// or partly filled. Filled images are the game's gauges: horizontal or vertical bars and radial
// dials whose fillAmount (0..1) says how much shows.

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine::ui {

class Image final : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left (where the fill starts).
    enum FillOrigin { kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1 };
    enum RadialOrigin { kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3 };

    SpritePtr sprite;  // null: a plain rectangle of `color`
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;      // 0..1, Filled only
    int fillOrigin = 0;           // see above
    bool fillClockwise = true;    // Radial360
    bool preserveAspect = false;  // Simple and Filled: fit the sprite inside the rectangle
    bool fillCenter = true;       // Sliced: draw the middle part

    // Sets the RectTransform's size to the sprite's native size.
    void SetNativeSize();

    void Populate(Painter& painter) override;
    float PreferredSize(Axis axis) const override;

  private:
    void PopulateSliced(Painter& painter, const Rect& r, Vec4 c);
    void PopulateFilled(Painter& painter, const Rect& r, Vec4 c);
};

}  // namespace engine::ui
