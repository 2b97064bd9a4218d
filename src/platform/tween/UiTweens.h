#pragma once
// Tweens of interface elements: placement of a rect transform, alpha of a graphic or a canvas
// group, fill of an image, colour of a graphic. Each targets the component it moves (see
// Tween.h: it stops when that dies; tween::Kill(component or its object) stops it).

#include "platform/math/MathTypes.h"
#include "platform/render/Color.h"
#include "platform/tween/Tween.h"

namespace engine::ui {
class RectTransform;
class Graphic;
class Image;
class CanvasGroup;
}  // namespace engine::ui

namespace engine {

inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace tween {

Tween AnchorPos(ui::RectTransform* rect, Vec2 anchoredPosition, double duration);  // canvas units
Tween SizeDelta(ui::RectTransform* rect, Vec2 sizeDelta, double duration);
Tween Fade(ui::Graphic* graphic, float alpha, double duration);  // the colour's alpha only
Tween Fade(ui::CanvasGroup* group, float alpha, double duration);
Tween Fill(ui::Image* image, float fillAmount, double duration);  // 0 .. 1
Tween Colour(ui::Graphic* graphic, Color color, double duration);

}  // namespace tween
}  // namespace engine
