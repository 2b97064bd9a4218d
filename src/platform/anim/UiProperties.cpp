// The interface properties that animation clips can drive: screen fades and gauge pulses.

#include <algorithm>

#include "platform/anim/AnimationClip.h"
#include "platform/object/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace engine {

void RegisterInterfaceProperties() {
    // "alpha": the object's canvas group when it has one (a whole screen), else its graphic.
    AnimatedProperties::Register("alpha", [](GameObject& go, float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        if (auto* group = go.GetComponent<ui::CanvasGroup>()) {
            group->alpha = v;
            return true;
        }
        if (auto* graphic = go.GetComponent<ui::Graphic>()) {
            graphic->color.a = v;
            return true;
        }
        return false;
    });
    AnimatedProperties::Register("fill", [](GameObject& go, float v) {
        auto* image = go.GetComponent<ui::Image>();
        if (image) image->fillAmount = std::clamp(v, 0.0f, 1.0f);
        return image != nullptr;
    });
}

}  // namespace engine
