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

RectTransform* CreateElement(const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 position,
                             Vec2 size) {
    GameObject* go = parent ? GameObject::Create(name, parent->transform()) : GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* CreateStretched(const std::string& name, RectTransform* parent, float inset) {
    RectTransform* rt = CreateElement(name, parent);
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt->SetSizeDelta(Vec2(-2.0f * inset));
    rt->SetAnchoredPosition(Vec2(0.0f));
    return rt;
}

Image* CreateImage(const std::string& name, RectTransform* parent, SpritePtr sprite, Color color, Vec2 anchor,
                   Vec2 position, Vec2 size) {
    RectTransform* rt = CreateElement(name, parent, anchor, position, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    if (image->sprite && image->sprite->border != Vec4(0.0f)) image->type = Image::Type::Sliced;
    return image;
}

Text* CreateText(const std::string& name, RectTransform* parent, const std::string& text, int fontSize,
                 Color color, TextAnchor alignment, Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransform* rt = CreateElement(name, parent, anchor, position, size);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    return label;
}

Button* CreateButton(const std::string& name, RectTransform* parent, SpritePtr sprite, Color color,
                     const std::string& caption, Vec2 anchor, Vec2 position, Vec2 size, int fontSize) {
    Image* image = CreateImage(name, parent, std::move(sprite), color, anchor, position, size);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    if (!caption.empty()) {
        RectTransform* rt = image->rectTransform();
        Text* label = CreateText("Label", rt, caption, fontSize, Color::White(), TextAnchor::MiddleCenter,
                                 {0.5f, 0.5f}, {0.0f, 0.0f}, size);
        label->rectTransform()->Stretch();
        label->raycastTarget = false;
        label->fontStyle = FontStyle::Bold;
    }
    return button;
}

}  // namespace engine::ui
