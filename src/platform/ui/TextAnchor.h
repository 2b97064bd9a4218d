#pragma once
// Where content sits in a box: text in its label, children in a layout group.

#include "platform/math/MathTypes.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// (0..1, 0..1) fraction of the free space on the left and at the bottom: UpperLeft is (0, 1).
inline Vec2 AnchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine::ui
