/*
 * Builds interface objects in layers: a button is an image with a click component and a label,
 * while images and labels start as plain elements. Placement therefore happens in CreateElement,
 * and the other builders add their component to the object it returns and fill in the fields.
 * Components are returned as raw pointers so that callers can adjust them further.
 */
#include "platform/ui/UiFactory.h"

#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine::ui {

Canvas* CreateCanvas(const std::string& name, int sortingOrder, Scene* scene) {
    GameObject* go = GameObject::Create(name, scene);
    RectTransform::Of(go);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

RectTransform* CreateElement(const std::string& name, RectTransform* parent, const Place& place) {
    GameObject* go = parent ? GameObject::Create(name, parent->transform()) : GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    // With both anchors on one point, the size delta is the element's full size.
    rt->SetAnchors(place.anchor, place.anchor);
    rt->SetSizeDelta(place.size);
    rt->SetAnchoredPosition(place.position);
    return rt;
}

RectTransform* CreateStretched(const std::string& name, RectTransform* parent, float inset) {
    RectTransform* rt = CreateElement(name, parent);
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The anchors now span the parent, so the size delta is the difference from the parent's size.
    // An inset of 10 gives -20 on each axis, which is 10 units off every side.
    rt->SetSizeDelta(Vec2(-2.0f * inset));
    rt->SetAnchoredPosition(Vec2(0.0f));
    return rt;
}

Image* CreateImage(const std::string& name, RectTransform* parent, SpritePtr sprite, Color color,
                   const Place& place, Taps taps) {
    RectTransform* rt = CreateElement(name, parent, place);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = taps == Taps::Catch;
    // The parameter was moved from above, so the test must read the image's own pointer. A null or
    // borderless sprite keeps the default type.
    if (image->sprite && image->sprite->border != Vec4(0.0f)) image->type = Image::Type::Sliced;
    return image;
}

Text* CreateText(const std::string& name, RectTransform* parent, const std::string& text,
                 const TextStyle& style, const Place& place) {
    RectTransform* rt = CreateElement(name, parent, place);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = style.fontSize;
    label->color = style.color;
    label->alignment = style.alignment;
    if (style.bold) label->fontStyle = FontStyle::Bold;
    // Labels ignore pointer hits, so a tap on a button's caption reaches the image behind it.
    label->raycastTarget = false;
    return label;
}

Button* CreateButton(const std::string& name, RectTransform* parent, SpritePtr sprite, Color color,
                     const std::string& caption, const Place& place, int fontSize) {
    Image* image = CreateImage(name, parent, std::move(sprite), color, place, Taps::Catch);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    if (!caption.empty()) {
        Text* label = CreateText("Label", image->rectTransform(), caption,
                                 {.fontSize = fontSize, .bold = true}, {.size = place.size});
        label->rectTransform()->Stretch();
    }
    return button;
}

}  // namespace engine::ui
