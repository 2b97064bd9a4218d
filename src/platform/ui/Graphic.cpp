/*
 * Finds a graphic's rectangle, tests points against it and combines the canvas groups above a
 * component.
 */
#include "platform/ui/Graphic.h"

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/CanvasGroup.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

bool Graphic::HitTest(Vec2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

// Walks from the component's own object to the root. Alphas multiply, so two groups at 0.5 give
// 0.25, while one false flag is enough to clear interactable or blocksRaycasts.
GroupState GroupStateOf(const Component& component) {
    GroupState s;
    for (Transform* t = component.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after the object's other groups have counted too; just the parents are left out.
        if (stop) break;
    }
    return s;
}

}  // namespace engine::ui
