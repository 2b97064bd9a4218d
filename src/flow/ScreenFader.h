#pragma once
// The screen fade of a scene: its animation darkens the screen and clears it again, and at the
// darkest point runs what the caller wanted hidden (a camera cut of the mission intro or of the
// bullet camera). One per scene, reached through Instance.

#include <functional>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class Animator;
}

namespace HX {

class ScreenFader : public engine::Component {
  public:
    static inline ScreenFader* Instance = nullptr;  // the fader of the scene created last

    std::function<void()> onMiddle;          // run once at the fade's midpoint; may be empty
    engine::Ref<engine::Animator> animator;  // plays the fade; the one on this object when not set

    void Awake() override;
    void OnDestroy() override;
    static void RegisterOperations(engine::OperationTable& ops);

    // Plays the fade and runs `temp` at its midpoint (replacing a callback still waiting).
    void Fade(std::function<void()> temp);
    // Called by the fade animation at its midpoint.
    void OnAction();
};

}  // namespace HX
