#include "player/UITouch.h"

#include <memory>

void UITouch::OnEnable() {
    isTouch = false;
    touchValue = engine::Vec2(0.0f);
}

void UITouch::OnDisable() {
    isTouch = false;
    touchValue = engine::Vec2(0.0f);
    myData.reset();
}

void UITouch::Update() {
    // Copied on after the drag ends too; the look controls ignore it then.
    if (myData) touchValue = myData->delta;
}

void UITouch::Keep(engine::ui::PointerEventData& e) {
    // The live record when the finger is still down, else a copy of the event as it ended.
    engine::ui::PointerEventPtr live = engine::ui::EventSystem::PointerData(e.pointerId);
    myData = live ? live : std::make_shared<engine::ui::PointerEventData>(e);
}

void UITouch::OnBeginDrag(engine::ui::PointerEventData& e) {
    Keep(e);
    isTouch = true;
}

void UITouch::OnDrag(engine::ui::PointerEventData& e) {
    Keep(e);
}

void UITouch::OnEndDrag(engine::ui::PointerEventData& e) {
    Keep(e);
    isTouch = false;
}
