#pragma once
// A coin icon that flies along an arc to a counter of the top bar: from where SetPosition put it
// to the target's live position in one second, pushed sideways by the curve times directionFactor
// (600 canvas units at full curve). Nothing in the menu starts a flight yet; it is there for the
// panels that reward the player.

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Event.h"
#include "platform/object/Object.h"
#include "platform/tween/AnimationCurve.h"

namespace engine::ui {
class RectTransform;
}

namespace HX::UI {

class CoinMove : public engine::Component {
  public:
    engine::AnimationCurve animationCurve;  // sideways push over normalised time, 0 .. 1
    int directionFactor = 1;                // sign and scale of the push
    engine::Ref<engine::ui::RectTransform> rectTransform, targetRectTransform;
    engine::Vec3 start{0.0f}, end{0.0f};
    engine::RoutineHandle flightHandle;  // the running flight; empty when none
    engine::Event<> OnStart, OnComplete;
    float duration = 1.0f;  // seconds of a flight [> 0]

    void OnDisable() override;

    // Places the coin at the canvas position of a world point, toward another.
    void SetPosition(engine::Vec3 _start, engine::Vec3 target);
    // Flies the coin from start1 (world) to the target's centre.
    void SetCoinsMove(engine::Vec3 start1, engine::ui::RectTransform* target1);

  private:
    engine::Routine MoveToTarget();
};

}  // namespace HX::UI
