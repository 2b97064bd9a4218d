/*
 * Awake records the graphics and their colours in two parallel lists, and each OnEnable hides them
 * and starts Flicker, which brings them back through SetAlpha.
 */
#include "menu/FadeInFadeOutButtons.h"

#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Graphic.h"

namespace HX::UI {

void FadeInFadeOutButtons::Awake() {
    gameObject()->VisitSubtree(false, [this](engine::GameObject& go) {
        for (auto* g : go.GetComponents<engine::ui::Graphic>()) {
            graphics.emplace_back(g);
            originalColors.push_back(g->color);
        }
        return true;
    });
}

void FadeInFadeOutButtons::OnEnable() {
    // Flicker pauses before its first step, so without this the group would stay visible during
    // that pause.
    SetAlpha(0.0f);
    StartRoutine(Flicker());
}

void FadeInFadeOutButtons::SetAlpha(float alpha) {
    for (size_t i = 0; i < graphics.size(); ++i)
        if (auto* g = graphics[i].get()) {
            // Going back to the recorded colour drops a tint applied since Awake.
            g->color = originalColors[i];
            g->color.a = alpha;
        }
}

engine::Routine FadeInFadeOutButtons::Flicker() {
    for (float alpha : {0.1f, 0.5f, 0.2f, 0.75f, 0.0f, 1.0f}) {
        hideWaitTime = engine::Random::Range(0.0f, 0.1f);
        co_await engine::WaitForSeconds(hideWaitTime);
        SetAlpha(alpha);
    }
}

}  // namespace HX::UI
