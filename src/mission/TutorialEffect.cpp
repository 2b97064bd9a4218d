/*
 * Drives a HUD highlight with one tween at a time. Awake records the resting position, OnEnable
 * puts colour, scale and position back to rest and starts the tween for the chosen kind, and
 * OnDisable kills it. Each tween has the component as its target, which is how Kill finds it.
 * Awake has to come before OnEnable, because the reset uses the recorded position.
 */
#include "mission/TutorialEffect.h"

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace HX {

void TutorialEffect::Awake() {
    if (auto* rect = engine::ui::RectTransform::Of(gameObject())) home_ = rect->anchoredPosition();
}

void TutorialEffect::OnEnable() {
    // A tween still running would write the same values as the new one.
    engine::tween::Kill(this);
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(gameObject());
    auto* graphic = gameObject()->GetComponent<engine::ui::Graphic>();
    if (!rect || !graphic) return;
    engine::Color color = graphic->color;
    // The last tween may have been killed halfway, leaving the element faint, enlarged or
    // displaced, so all three are reset before a new start.
    color.a = 1.0f;
    graphic->color = color;
    rect->transform()->SetLocalScale(engine::Vec3(1.0f));
    rect->SetAnchoredPosition(home_);
    engine::Ref<engine::ui::RectTransform> r(rect);
    engine::Ref<engine::ui::Graphic> g(graphic);
    // Reads the colour afresh on each call, so only its alpha is overwritten.
    auto alpha = [g](float a) {
        if (auto* gr = g.get()) {
            engine::Color c = gr->color;
            c.a = a;
            gr->color = c;
        }
    };
    switch (kind) {
        case Kind::Ring:
            // With grow at 0.18 the far end of the pulse has scale 1.18 and alpha 0.4; the
            // ping-pong loop then runs back to 1 and 1.
            engine::tween::Make(period, nullptr,
                                [r, alpha, grow = grow](float t) {
                                    if (auto* rt = r.get())
                                        rt->transform()->SetLocalScale(engine::Vec3(1.0f + grow * t));
                                    alpha(1.0f - 0.6f * t);
                                })
                .SetLoops(-1, engine::LoopType::PingPong)
                .SetTarget(this);
            break;
        case Kind::Slide:
            engine::tween::Make(period, nullptr,
                                [r, home = home_, slide = slide](float t) {
                                    if (auto* rt = r.get()) rt->SetAnchoredPosition(home + slide * t);
                                })
                .SetLoops(-1, engine::LoopType::PingPong)
                .SetTarget(this);
            break;
        case Kind::Banner: {
            // The whole banner fades, its caption with it.
            auto* group = gameObject()->GetComponent<engine::ui::CanvasGroup>();
            if (!group) group = gameObject()->AddComponent<engine::ui::CanvasGroup>();
            // An earlier showing ended with the group at alpha 0.
            group->alpha = 1.0f;
            engine::Ref<engine::ui::CanvasGroup> cg(group);
            engine::Ref<engine::GameObject> self(gameObject());
            // With hold 2.0 and period 0.6 the banner is gone after 2.6 seconds.
            engine::tween::Make(period, nullptr,
                                [cg](float t) {
                                    if (auto* c = cg.get()) c->alpha = 1.0f - t;
                                })
                .SetDelay(hold)
                .SetTarget(this)
                .OnComplete([self] {
                    if (auto* go = self.get()) go->SetActive(false);
                });
            break;
        }
    }
}

void TutorialEffect::OnDisable() {
    engine::tween::Kill(this);
}

}  // namespace HX
