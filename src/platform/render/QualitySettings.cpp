#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace engine {
namespace {
int g_level = QualitySettings::kHigh;
int g_pinned = -1;

void Apply(int level) {
    level = std::clamp(level, QualitySettings::kHigh, QualitySettings::kLow);
    if (level == g_level) return;
    g_level = level;
    QualitySettings::changed().Raise(level);
}
}  // namespace

int QualitySettings::GetQualityLevel() {
    return g_level;
}

void QualitySettings::SetQualityLevel(int level) {
    Apply(g_pinned >= 0 ? g_pinned : level);
}

void QualitySettings::PinQualityLevel(int level) {
    g_pinned = level < 0 ? -1 : std::clamp(level, kHigh, kLow);
    if (g_pinned >= 0) Apply(g_pinned);
}

const QualityLevel& QualitySettings::Level(int level) {
    // Low quality keeps the far plane short and fog hides the edge; llvmpipe is bound by vertex
    // work, so the vegetation and LOD figures matter as much as the resolution.
    static const QualityLevel levels[3] = {
        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, true},
        {0.8f, 0.75f, 0.7f, 0.6f, 0.6f, true},
        {0.6f, 0.55f, 0.45f, 0.3f, 0.35f, false},
    };
    return levels[std::clamp(level, kHigh, kLow)];
}

Event<int>& QualitySettings::changed() {
    static Event<int> event;
    return event;
}

}  // namespace engine
