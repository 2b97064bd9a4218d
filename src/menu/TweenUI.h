#pragma once
// The entrance tween of one menu element: it moves (anchored position), scales or turns from
// StartPoint to EndPoint each time it shows, after WaitTime, over CompleteTime. A position tween
// cues the screen's element sound (the message "TweenStart" to ActionCall) as it starts. A
// ping-pong tween loops by itself from its first show and is never restarted.

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace HX::UI {

class TweenUI : public engine::Component {
  public:
    enum class Type : int32_t { Position = 0, Scale = 1, Rotation = 2 };

    engine::Vec3 StartPoint{0.0f};
    engine::Vec3 EndPoint{0.0f};
    float WaitTime = 0.0f;       // seconds before the tween starts [>= 0]
    float CompleteTime = 0.35f;  // seconds [> 0]
    Type ActionType = Type::Position;
    engine::Ease TweenType = engine::Ease::Linear;
    bool pingPong = false;                       // back and forth without end instead of once
    engine::Ref<engine::GameObject> ActionCall;  // receives "TweenStart"; optional
    bool hasStart = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void Show();

  private:
    engine::Tween tween_;
};

}  // namespace HX::UI
