#pragma once
// The screen the game draws to: size in pixels (the window's drawable size, or the headless
// size) and the safe area. The window and the headless runner set the size; the UI reads it every
// frame. (The screen sleep time-out is an application service: platform/app/Application.h.)

#include "platform/render/DrawList2D.h"

namespace engine {

class Screen {
  public:
    static int width();   // pixels, >= 1
    static int height();  // pixels, >= 1
    static float dpi();   // dots per inch, 96 when unknown
    // The part of the screen clear of notches and rounded corners; the whole screen on desktop.
    static RectI safeArea();

    // Set by the window (on resize) and by the headless runner.
    static void SetSize(int width, int height, float dpi = 96.0f);
    static void SetSafeArea(RectI area);  // empty: the whole screen
};

}  // namespace engine
