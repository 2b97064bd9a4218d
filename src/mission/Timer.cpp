/*
 * Runs a countdown on the HUD. OnStart resets the times, shows the clock and plays an entrance
 * tween, whose completion starts the Counter routine. Counter refreshes the elapsed time and the
 * label about twice a second until the limit is reached; OnEndAnimation then reports the loss and
 * sends the clock back to its start position. Without a rectangle the count begins at once, with
 * no entrance.
 */
#include "mission/Timer.h"

#include <cmath>
#include <string>

#include "mission/GameController.h"
#include "platform/object/GameObject.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/ActionCamera.h"

namespace HX {

namespace {

// The tween captures a Ref and checks it on every use, so a rectangle destroyed midway makes the
// setter do nothing.
engine::Tween MoveAnchored(engine::ui::RectTransform* rect, engine::Vec2 to, double duration) {
    engine::Ref<engine::ui::RectTransform> target(rect);
    return engine::tween::To<engine::Vec2>(
               [target] { return target.get() ? target->anchoredPosition() : engine::Vec2(0.0f); },
               [target](engine::Vec2 v) {
                   if (auto* r = target.get()) r->SetAnchoredPosition(v);
               },
               to, duration)
        .SetTarget(rect);
}

}  // namespace

void Timer::OnEnable() {
    GameController::Instance()->timer = this;
}

// Hours fall away: 3725 s is 62 minutes and 5 s, and 62 % 60 gives "2:5". A slightly negative span
// such as -0.3 truncates to "0:0".
std::string Timer::FormatSpan(double seconds) {
    const long long whole = static_cast<long long>(std::trunc(seconds));
    const long long minutes = (whole / 60) % 60;
    const long long secs = whole % 60;
    return std::to_string(minutes) + ":" + std::to_string(secs);
}

void Timer::OnStart(float value) {
    if (auto* rect = myRect.get()) rect->gameObject()->SetActive(true);
    totalTime = value;
    currentTime = 0.0f;
    SetText();
    OnStartAnimation();
}

void Timer::SetText() {
    timeSpan = static_cast<double>(totalTime) - static_cast<double>(currentTime);
    if (auto* label = time.get()) label->text = FormatSpan(timeSpan);
}

void Timer::OnStartAnimation() {
    engine::ui::RectTransform* rect = myRect.get();
    if (!rect) {
        StartRoutine(Counter());
        return;
    }
    engine::Transform* t = rect->transform();
    rect->SetAnchoredPosition(startPosition);
    t->SetLocalScale(engine::Vec3(0.0f));
    engine::Ref<Timer> self(this);
    // Counting starts when the half-second growth ends, so that time is not taken from the player;
    // the settling and the move run while the clock already counts.
    engine::tween::Scale(t, 1.8f, 0.5).SetEase(engine::Ease::Linear).OnComplete([self] {
        Timer* timer = self.get();
        engine::ui::RectTransform* r = timer ? timer->myRect.get() : nullptr;
        if (!r) return;
        engine::tween::Scale(r->transform(), 1.0f, 1.0).SetEase(engine::Ease::Spring);
        MoveAnchored(r, timer->targetPosition, 1.0).SetDelay(1.0).SetEase(engine::Ease::Spring);
        timer->StartRoutine(timer->Counter());
    });
}

engine::Routine Timer::Counter() {
    // Elapsed time is measured from this start rather than summed per wait, so late wake-ups do
    // not add up.
    const double t0 = engine::Time::time();
    while (currentTime < totalTime) {
        currentTime = static_cast<float>(engine::Time::time() - t0);
        SetText();
        co_await engine::WaitForSeconds(0.5);
    }
    // Time ran out while the bullet camera plays: the clock just stops; the shot decides.
    if (!BulletCameraPlaying()) OnEndAnimation();
    StopAllRoutines();
}

void Timer::OnEndAnimation() {
    GameController::Instance()->OnGameEnd(1.5f, false, EndReason::TimeUp);
    if (auto* label = time.get()) label->text = "END";
    if (auto* rect = myRect.get()) {
        engine::tween::Scale(rect->transform(), 2.0f, 1.0).SetEase(engine::Ease::InOutBack);
        MoveAnchored(rect, startPosition, 1.0).SetEase(engine::Ease::InOutBack);
    }
}

}  // namespace HX
