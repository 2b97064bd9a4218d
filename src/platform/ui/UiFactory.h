#pragma once
// Short-hands for building interfaces in code (scene builders, tests): objects with a
// RectTransform and the usual components, placed by anchors, position and size.

#include <string>

#include "platform/math/MathTypes.h"
#include "platform/render/Color.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextAnchor.h"

namespace engine {
class Scene;
}

namespace engine::ui {

class Button;
class Canvas;
class Image;
class RectTransform;
class Text;

// Where a child element goes: both anchors at `anchor` (fractions of the parent), the pivot at
// its centre, `position` from the anchor and `size`, all in canvas units.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};
};

// How a label's text looks.
struct TextStyle {
    int fontSize = 40;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
};

// Whether a picture takes pointer hits. Built pictures and labels are decoration and let taps
// through unless asked; buttons always catch them.
enum class Taps { Pass, Catch };

// A root object with a Canvas (1920x1080 reference).
Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0, Scene* scene = nullptr);
RectTransform* CreateElement(const std::string& name, RectTransform* parent, const Place& place = {});
// A child that fills its parent, inset by `inset` on every side.
RectTransform* CreateStretched(const std::string& name, RectTransform* parent, float inset = 0.0f);
// Sprites with a border are drawn nine-sliced.
Image* CreateImage(const std::string& name, RectTransform* parent, SpritePtr sprite, Color color,
                   const Place& place, Taps taps = Taps::Pass);
Text* CreateText(const std::string& name, RectTransform* parent, const std::string& text,
                 const TextStyle& style, const Place& place);
// An image with a button and a centred bold caption (a child "Label"; no caption when empty).
Button* CreateButton(const std::string& name, RectTransform* parent, SpritePtr sprite, Color color,
                     const std::string& caption, const Place& place, int fontSize = 40);

}  // namespace engine::ui
