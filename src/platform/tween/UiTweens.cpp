/*
 * Builds the tweens for interface components: position, size, alpha, fill and colour. Each
 * function hands On a getter, a setter and an end value, and On binds them to the component
 * through a Ref and SetTarget. Eases may overshoot, so the alpha and fill setters clamp to 0..1,
 * while position, size and whole colours are written as blended.
 */
#include "platform/tween/UiTweens.h"

#include <algorithm>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::tween {

namespace {

// Getter and setter through a Ref, so that a dead component is never touched.
template <class T, class C, class Get, class Set>
Tween On(C* component, T end, double duration, Get get, Set set) {
    Ref<C> ref(component);
    Tween t = To<T>([ref, get]() { return ref ? get(*ref) : T{}; },
                    [ref, set](const T& v) {
                        // Looked up again at every write, because OnStart may destroy the
                        // component after the step's own target check.
                        if (C* c = ref.get()) set(*c, v);
                    },
                    end, duration);
    t.SetTarget(component);
    return t;
}

}  // namespace

// An overshoot shows here: from 0 to 100, a progress of 1.1 places the rect at 110.
Tween AnchorPos(ui::RectTransform* rect, Vec2 anchoredPosition, double duration) {
    return On<Vec2>(
        rect, anchoredPosition, duration, [](const ui::RectTransform& r) { return r.anchoredPosition(); },
        [](ui::RectTransform& r, const Vec2& v) { r.SetAnchoredPosition(v); });
}

Tween SizeDelta(ui::RectTransform* rect, Vec2 sizeDelta, double duration) {
    return On<Vec2>(
        rect, sizeDelta, duration, [](const ui::RectTransform& r) { return r.sizeDelta(); },
        [](ui::RectTransform& r, const Vec2& v) { r.SetSizeDelta(v); });
}

// Writes alpha alone, so red, green and blue can be changed elsewhere meanwhile.
Tween Fade(ui::Graphic* graphic, float alpha, double duration) {
    return On<float>(
        graphic, alpha, duration, [](const ui::Graphic& g) { return g.color.a; },
        [](ui::Graphic& g, float a) { g.color.a = std::clamp(a, 0.0f, 1.0f); });
}

Tween Fade(ui::CanvasGroup* group, float alpha, double duration) {
    return On<float>(
        group, alpha, duration, [](const ui::CanvasGroup& g) { return g.alpha; },
        [](ui::CanvasGroup& g, float a) { g.alpha = std::clamp(a, 0.0f, 1.0f); });
}

// The clamp limits the result, not the progress: at 1.2, a fill from 0 to 0.5 reaches 0.6, while
// one to 1 stays at 1.
Tween Fill(ui::Image* image, float fillAmount, double duration) {
    return On<float>(
        image, fillAmount, duration, [](const ui::Image& i) { return i.fillAmount; },
        [](ui::Image& i, float f) { i.fillAmount = std::clamp(f, 0.0f, 1.0f); });
}

// Writes alpha too, so alongside a Fade on the same graphic the tween made later wins.
Tween Colour(ui::Graphic* graphic, Color color, double duration) {
    return On<Color>(
        graphic, color, duration, [](const ui::Graphic& g) { return g.color; },
        [](ui::Graphic& g, const Color& c) { g.color = c; });
}

}  // namespace engine::tween
