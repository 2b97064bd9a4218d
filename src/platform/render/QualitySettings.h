#pragma once
// Graphics quality levels: 0 high, 1 medium, 2 low. The renderer reads the level every frame and
// changes its cost with it (resolution scale, draw distance, vegetation density, effects).

#include "platform/object/Event.h"

namespace engine {

// What a level costs. The renderer reads these every frame.
struct QualityLevel {
    float resolutionScale = 1.0f;    // 3-D drawn at this share of the screen size, then scaled up
    float drawDistance = 1.0f;       // share of each camera's far plane that is drawn
    float lodBias = 1.0f;            // scales level-of-detail switch distances
    float vegetationDensity = 1.0f;  // share of instanced plants drawn
    float particleDensity = 1.0f;    // share of emitted particles kept
    bool motionBlur = true;          // image effects allowed
};

class QualitySettings {
  public:
    static constexpr int kHigh = 0;
    static constexpr int kMedium = 1;
    static constexpr int kLow = 2;

    static int GetQualityLevel();
    // Clamped to 0 .. 2. Raises `changed` when the level really changes.
    static void SetQualityLevel(int level);
    static Event<int>& changed();
    // A level chosen on the command line (--quality) wins over every later SetQualityLevel for
    // the run; -1 lifts the pin.
    static void PinQualityLevel(int level);

    // The settings of a level (clamped) and of the current one.
    static const QualityLevel& Level(int level);
    static const QualityLevel& Current() { return Level(GetQualityLevel()); }
};

}  // namespace engine
