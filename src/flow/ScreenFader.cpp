#include "flow/ScreenFader.h"

#include <utility>

#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/text/Log.h"

namespace HX {

void ScreenFader::Awake() {
    Instance = this;
    if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
}

void ScreenFader::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ScreenFader::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnAction", &ScreenFader::OnAction);
}

void ScreenFader::Fade(std::function<void()> temp) {
    onMiddle = std::move(temp);
    engine::Animator* anim = animator.get();
    if (!anim || !anim->isActiveAndEnabled() || !anim->controller()) {
        // Without an animation the midpoint never comes; the caller's cut must still happen.
        engine::Log::Warning("ScreenFader: no animator plays the fade; its action runs at once");
        OnAction();
        return;
    }
    anim->SetTrigger("Action");
}

void ScreenFader::OnAction() {
    if (!onMiddle) return;
    // Cleared before the call, so the action may start another fade of its own.
    auto action = std::move(onMiddle);
    onMiddle = nullptr;
    action();
}

}  // namespace HX
