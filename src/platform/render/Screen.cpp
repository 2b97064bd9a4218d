/*
 * Holds one process-wide record of the screen's size, dpi and safe area, replacing out-of-range
 * sizes and dpi as they are stored.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    RectI safe;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
float Screen::dpi() {
    return S().dpi;
}

RectI Screen::safeArea() {
    const RectI& a = S().safe;
    // An empty area is resolved on reading, not when it is stored, so the fallback follows later
    // resizes.
    if (a.w <= 0 || a.h <= 0) return RectI{0, 0, S().width, S().height};
    return a;
}

void Screen::SetSize(int width, int height, float dpi) {
    S().width = std::max(1, width);
    S().height = std::max(1, height);
    S().dpi = dpi > 0.0f ? dpi : 96.0f;
}

void Screen::SetSafeArea(RectI area) {
    S().safe = area;
}

}  // namespace engine
