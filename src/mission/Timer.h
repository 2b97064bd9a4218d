#pragma once
// The mission clock on the HUD: counts the level's time limit down, shows the time left and ends
// the mission as a failure when it runs out (unless the bullet camera is playing then).

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace HX {

class Timer final : public engine::Component {
  public:
    engine::Ref<engine::ui::RectTransform> myRect;  // the clock's rectangle; its object is shown by OnStart
    engine::Ref<engine::ui::Text> time;             // the clock's label
    engine::Vec2 startPosition{0.0f};               // anchored position where the clock shows up first
    engine::Vec2 targetPosition{0.0f};              // anchored position where it settles
    double timeSpan = 0.0;     // seconds: the remaining time being shown (may dip just below 0)
    float totalTime = 0.0f;    // seconds of time limit
    float currentTime = 0.0f;  // seconds elapsed

    void OnEnable() override;

    void OnStart(float value);
    // "minutes:seconds" of the time left, plain integers (65 s read 1:5).
    void SetText();
    void OnStartAnimation();
    void OnEndAnimation();
    engine::Routine Counter();

    // The label text for a span of seconds (components truncated toward zero, as a time span's).
    static std::string FormatSpan(double seconds);
};

}  // namespace HX
