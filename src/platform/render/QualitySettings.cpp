#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace engine {
namespace {
int g_level = QualitySettings::kHigh;
}

int QualitySettings::GetQualityLevel() { return g_level; }

void QualitySettings::SetQualityLevel(int level) {
    level = std::clamp(level, kHigh, kLow);
    if (level == g_level) return;
    g_level = level;
    changed().Raise(level);
}

Event<int>& QualitySettings::changed() {
    static Event<int> event;
    return event;
}

}  // namespace engine
