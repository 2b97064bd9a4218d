#pragma once
// Graphics quality levels: 0 high, 1 medium, 2 low. The renderer reads the level every frame and
// changes its cost with it (resolution scale, draw distance, vegetation density, effects).

#include "platform/object/Event.h"

namespace engine {

class QualitySettings {
public:
    static constexpr int kHigh = 0;
    static constexpr int kMedium = 1;
    static constexpr int kLow = 2;

    static int GetQualityLevel();
    // Clamped to 0 .. 2. Raises `changed` when the level really changes.
    static void SetQualityLevel(int level);
    static Event<int>& changed();
};

}  // namespace engine
