#include "menu/CardAnimation.h"

#include "platform/object/GameObject.h"
#include "platform/ui/Image.h"

namespace HX::UI {

void CardAnimation::OnEnable() {
    // Children may not read as active yet while this object comes on, so walk them all.
    gameObject()->VisitSubtree(true, [](engine::GameObject& go) {
        for (auto* image : go.GetComponents<engine::ui::Image>()) image->color.a = 1.0f;
        return true;
    });
}

}  // namespace HX::UI
