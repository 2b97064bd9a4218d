#pragma once
// Clips the drawing and the pointer hits of its children to its own rectangle (the screen-aligned
// box around it): the viewport of a scrolling list.

#include "platform/object/Component.h"

namespace engine::ui {

class RectMask final : public Component {};

}  // namespace engine::ui
