/*
 * Turns pointer events into button clicks, tints and virtual input. Selectable keeps the pressed
 * flag and derives its graphic's tint from it, and Button adds the click events. InputButton and
 * InputStick instead write to Input, and both let go when disabled, so a control hidden in use
 * does not keep its input held.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable && GroupStateOf(*this).interactable;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pressed_ = false;
    // White multiplies by one, so the graphic shows its own colour again.
    if (Graphic* g = targetGraphic.get()) g->tint = Vec4(1.0f);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshState();
}

void Selectable::RefreshState() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Disabled wins over pressed, so a control switched off while held shows the disabled tint at
    // once.
    if (!IsInteractable())
        g->tint = disabledColor.vec4();
    else
        g->tint = (pressed_ ? pressedColor : normalColor).vec4();
}

Event<Button&>& Button::onAnyClick() {
    static Event<Button&> e;
    return e;
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // A listener of onAnyClick may destroy this button, so the Ref is tested before onClick is
    // touched.
    Ref<Button> self(this);
    onAnyClick().Raise(*this);
    if (self) onClick.Raise();
}

void InputButton::OnPointerDown(PointerEventData&) {
    // Only the first finger presses and only the last one releases: with two down, lifting one
    // changes nothing.
    if (fingers_++ == 0) Input::SetButton(buttonName, true);
}

void InputButton::OnPointerUp(PointerEventData&) {
    // A release can follow OnDisable, which zeroed the count; at -1 the next press would go
    // unnoticed.
    fingers_ = std::max(0, fingers_ - 1);
    if (fingers_ == 0) Input::SetButton(buttonName, false);
}

void InputButton::OnDisable() {
    // A control hidden while held must not leave its button stuck down.
    if (fingers_ > 0) Input::SetButton(buttonName, false);
    fingers_ = 0;
}

void InputStick::OnBeginDrag(PointerEventData& e) {
    OnDrag(e);
}

void InputStick::OnDrag(PointerEventData& e) {
    const Canvas* canvas = Canvas::Of(*this);
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Screen distance becomes a fraction of full travel: 75 pixels at scale 1.5 and range 100 give
    // 0.5. The floor of 1 prevents division by zero.
    Vec2 offset = (e.position - e.pressPosition) / (scale * std::max(range, 1.0f));
    // Past full travel only the direction is kept, so diagonals are no stronger than straight
    // pushes.
    if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
    Input::SetAxis(horizontalAxis, offset.x);
    Input::SetAxis(verticalAxis, offset.y);
    if (RectTransform* k = knob.get()) k->SetAnchoredPosition(offset * range);
}

void InputStick::OnEndDrag(PointerEventData&) {
    Release();
}
void InputStick::OnDisable() {
    Release();
}

void InputStick::Release() {
    Input::SetAxis(horizontalAxis, 0.0f);
    Input::SetAxis(verticalAxis, 0.0f);
    if (RectTransform* k = knob.get()) k->SetAnchoredPosition(Vec2(0.0f));
}

}  // namespace engine::ui
