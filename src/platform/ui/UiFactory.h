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

// A root object with a Canvas (1920x1080 reference).
Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0, Scene* scene = nullptr);
// A child element: anchors both at `anchor` (fractions of the parent), pivot at its centre.
RectTransform* CreateElement(const std::string& name, RectTransform* parent, Vec2 anchor = {0.5f, 0.5f},
                             Vec2 position = {0.0f, 0.0f}, Vec2 size = {100.0f, 100.0f});
// A child that fills its parent, inset by `inset` on every side.
RectTransform* CreateStretched(const std::string& name, RectTransform* parent, float inset = 0.0f);
Image* CreateImage(const std::string& name, RectTransform* parent, SpritePtr sprite, Color color, Vec2 anchor,
                   Vec2 position, Vec2 size);
Text* CreateText(const std::string& name, RectTransform* parent, const std::string& text, int fontSize,
                 Color color, TextAnchor alignment, Vec2 anchor, Vec2 position, Vec2 size);
// An image with a button and a centred caption (a child "Label"; no caption when empty).
Button* CreateButton(const std::string& name, RectTransform* parent, SpritePtr sprite, Color color,
                     const std::string& caption, Vec2 anchor, Vec2 position, Vec2 size, int fontSize = 40);

}  // namespace engine::ui
