#include "menu/TweenUI.h"

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"

namespace HX::UI {

void TweenUI::Start() {
    hasStart = true;
    Show();
}

void TweenUI::OnEnable() {
    // The first show is Start's; a running ping-pong loop keeps going by itself.
    if (hasStart && !(pingPong && tween_.IsActive())) Show();
}

void TweenUI::OnDisable() {
    // A loop stays alive while hidden only in its own scheduler; a one-off restarts at the next show.
    if (!pingPong) tween_.Kill();
}

void TweenUI::Show() {
    tween_.Kill();
    engine::Transform* t = gameObject()->transform();
    switch (ActionType) {
        case Type::Position: {
            auto* rect = engine::ui::RectTransform::Of(gameObject());
            if (!rect) return;
            rect->SetAnchoredPosition({StartPoint.x, StartPoint.y});
            tween_ = engine::tween::AnchorPos(rect, {EndPoint.x, EndPoint.y}, CompleteTime);
            if (!pingPong)
                tween_.OnStart([call = ActionCall] {
                    if (auto* o = call.get()) o->SendMessage("TweenStart");
                });
            break;
        }
        case Type::Scale:
            t->SetLocalScale(StartPoint);
            tween_ = engine::tween::Scale(t, EndPoint, CompleteTime);
            break;
        case Type::Rotation:
            t->SetLocalEulerAngles(StartPoint);
            tween_ = engine::tween::RotateLocal(t, EndPoint, CompleteTime);
            break;
    }
    tween_.SetDelay(WaitTime).SetEase(TweenType);
    if (pingPong) tween_.SetLoops(-1, engine::LoopType::PingPong);
}

}  // namespace HX::UI
