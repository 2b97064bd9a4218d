#pragma once
// Alpha and interaction of a whole branch of the interface: screens fade by their group's alpha;
// a group that is not interactable greys out and disables every control in it; one that does not
// block raycasts lets the pointer through to what is behind it.

#include "platform/object/Component.h"

namespace engine::ui {

class CanvasGroup final : public Component {
  public:
    float alpha = 1.0f;               // 0..1, multiplies every graphic in the branch
    bool interactable = true;         // controls in the branch take clicks and drags
    bool blocksRaycasts = true;       // graphics in the branch take pointer hits
    bool ignoreParentGroups = false;  // groups above this one do not apply below it
};

// What the groups above an object (and on it) amount to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const Component& component);

}  // namespace engine::ui
