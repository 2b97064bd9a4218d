#pragma once
// The virtual input layer. The game reads named buttons and axes ("Fire1", "Aim", "Horizontal",
// ...) and never a device. On-screen controls and code set them (SetButton, SetAxis); keyboard,
// mouse and gamepad bindings feed the same names on desktop (see docs/controls.md). Touch comes
// from SDL finger events, several fingers at once, and the left mouse button acts as one more
// finger so that the touch interface works with a mouse.
//
// Frames: SDL events handed in through HandleSdlEvent are queued and applied at the start of the
// next frame, in the frame loop's input phase (a hook installed on first use, again after a
// FrameLoop::Reset, which also forgets the old world's input), so a whole frame sees the same
// state. "Pressed this frame" and "released this frame" hold for exactly one frame: the
// frame whose start applied the event, or, for SetButton called from game code during a frame,
// the following frame (every component then sees it once, whatever its update order).
// A finger that goes down and up between two frames is reported as Began in one frame and Ended
// in the next, so that a quick tap is never lost.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/MathTypes.h"

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int64_t fingerId = 0;      // stable while the finger is down; the mouse is kMouseFingerId
    Vec2 position{0.0f};       // screen pixels, origin lower left, +y up
    Vec2 deltaPosition{0.0f};  // movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Began;
    Vec2 startPosition{0.0f};  // where the finger went down
};

class Input {
  public:
    static constexpr int64_t kMouseFingerId = -1;

    // --- named buttons and axes ------------------------------------------------------------
    static bool GetButton(std::string_view name);      // held
    static bool GetButtonDown(std::string_view name);  // went down this frame
    static bool GetButtonUp(std::string_view name);    // went up this frame
    // -1..1. GetAxis follows keyboard keys smoothly (3 units per second, snapping through 0 when
    // reversed); values set by code and sticks are taken as they are. A name that only has a
    // button reads 1 while it is held.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // Held state from code and on-screen controls; it adds to (does not override) the keys.
    static void SetButton(std::string_view name, bool held);
    static void SetButtonDown(std::string_view name) { SetButton(name, true); }
    static void SetButtonUp(std::string_view name) { SetButton(name, false); }
    // Value from code and on-screen controls (clamped to -1..1); 0 releases it.
    static void SetAxis(std::string_view name, float value);

    // --- touch -----------------------------------------------------------------------------
    static int touchCount();
    static Touch GetTouch(int index);  // 0 .. touchCount()-1, in the order the fingers went down
    static bool touchSupported() { return true; }
    static bool mouseAsTouch;  // default true: the left mouse button is a finger

    // --- mouse -----------------------------------------------------------------------------
    static Vec2 mousePosition();             // pixels, origin lower left
    static Vec2 mouseScrollDelta();          // wheel steps this frame (+y away from the user)
    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    // True once a key, or a mouse that is not a touch screen's stand-in, has been used: the
    // game is played on a desktop (its screens may show the keys).
    static bool keyboardOrMouseUsed();

    // --- devices ---------------------------------------------------------------------------
    // Feeds one SDL event (keyboard, mouse, finger, game controller, window size). The window
    // runner calls it for every event; tests inject events with it.
    static void HandleSdlEvent(const SDL_Event& event);
    // A finger event from code (the autoplay bot), queued as if the touch screen had sent it:
    // Began puts the finger down, Moved moves it, Ended or Canceled lifts it. Screen pixels, +y up.
    static void InjectTouch(int64_t fingerId, TouchPhase phase, Vec2 position);
    // Applies queued events now if the frame has moved on. The input hook calls it; every query
    // calls it too, so nothing needs installing.
    static void Sync();

    // The UI's input hook brackets its pointer dispatch with these, so that on-screen controls
    // pressed there count for the current frame like device events.
    static void BeginDispatch();
    static void EndDispatch();

    // Forgets every button, axis, finger and queued event (tests, scene resets).
    static void Reset();

    // Dead zone of gamepad sticks, fraction of full travel.
    static float stickDeadZone;  // default 0.2
};

}  // namespace engine
