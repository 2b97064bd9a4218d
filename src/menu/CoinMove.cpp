/*
 * Flies a coin with a routine that places it once per frame. SetCoinsMove stores the start and the
 * target and replaces a running flight with a new one; MoveToTarget then runs until the time
 * passes duration, raises OnComplete and empties flightHandle.
 */
#include "menu/CoinMove.h"

#include <algorithm>

#include "menu/UIScreenHandler.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"

namespace HX::UI {

// Hiding a parent also switches the coin itself off, so it does not come back when the parent
// shows again.
void CoinMove::OnDisable() {
    gameObject()->SetActive(false);
}

void CoinMove::SetPosition(engine::Vec3 _start, engine::Vec3 target) {
    rectTransform = engine::ui::RectTransform::Of(gameObject());
    UIScreenHandler* menu = UIScreenHandler::Instance;
    const engine::Vec2 a = menu ? menu->GetCanvasPositoin(_start) : engine::Vec2(0.0f);
    const engine::Vec2 b = menu ? menu->GetCanvasPositoin(target) : engine::Vec2(0.0f);
    start = {a.x, a.y, 0.0f};
    end = {b.x, b.y, 0.0f};
    if (auto* rect = rectTransform.get()) rect->SetAnchoredPosition(a);
}

void CoinMove::SetCoinsMove(engine::Vec3 start1, engine::ui::RectTransform* target1) {
    OnStart.Raise();
    targetRectTransform = target1;
    start = start1;
    if (target1) {
        const engine::Vec2 size = target1->size();
        end = target1->transform()->position() + engine::Vec3(size.x * 0.5f, size.y * 0.5f, 0.0f);
    }
    if (flightHandle) StopRoutine(flightHandle);
    flightHandle = StartRoutine(MoveToTarget());
}

engine::Routine CoinMove::MoveToTarget() {
    float t = 0.0f;
    engine::Transform* self = gameObject()->transform();
    while (true) {
        t += static_cast<float>(engine::Time::deltaTime());
        // Clamped because the last frame overshoots: at t = 1.02 with a duration of 1, p is 1 and
        // the straight part ends on the target.
        const float p = std::clamp(t / duration, 0.0f, 1.0f);
        const float c = std::clamp(animationCurve.Evaluate(t / duration), 0.0f, 1.0f);
        // The counter may move while the coin flies: aim at where it is now.
        const engine::ui::RectTransform* target = targetRectTransform.get();
        const engine::Vec3 to = target ? target->transform()->position() : end;
        // Halfway from x 0 to x 200 with a curve value of 0.5 and factor 1, x is 100 + 300 = 400.
        self->SetPosition({start.x + p * (to.x - start.x) + 600.0f * c * directionFactor,
                           start.y + p * (to.y - start.y), start.z + p * (to.z - start.z)});
        if (t > duration) break;
        co_await engine::NextFrame();
    }
    OnComplete.Raise();
    flightHandle = {};
}

}  // namespace HX::UI
