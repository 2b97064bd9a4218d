/*
 * Turns SDL events into one steady picture of the input per frame. Events are only queued as they
 * arrive; the first call to Sync in a frame, from the frame loop's hook or from a query, applies
 * them in order, and later queries in that frame see the same result. Keys, mouse, pads, fingers
 * and values set by code meet in named controls, which keep the frame numbers of their last press
 * and release. An event that would hide a finger's down or up stays queued, with everything behind
 * it, until the next frame. All state sits in one object that is started afresh when the world is
 * reset.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/render/Screen.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

namespace engine {

// While on, the left mouse button also acts as a finger with the id kMouseFingerId.
bool Input::mouseAsTouch = true;
// Share of the travel that reads as 0; looked up at each axis event, so a change shows once the
// stick or trigger next moves.
float Input::stickDeadZone = 0.2f;

namespace {

// What a physical control feeds.
enum class Feed { Button, AxisPositive, AxisNegative };
struct Binding {
    const char* name;
    Feed feed;
};

// Desktop bindings; docs/controls.md lists them for players.
const std::multimap<SDL_Scancode, Binding>& KeyBindings() {
    // A multimap, so that one key may feed several controls. Several keys may also feed one, as F
    // and left Ctrl do for Fire1.
    static const std::multimap<SDL_Scancode, Binding> table = {
        {SDL_SCANCODE_F, {"Fire1", Feed::Button}},
        {SDL_SCANCODE_LCTRL, {"Fire1", Feed::Button}},
        {SDL_SCANCODE_Z, {"Aim", Feed::Button}},
        {SDL_SCANCODE_R, {"Reload", Feed::Button}},
        {SDL_SCANCODE_G, {"ThrowGrenade", Feed::Button}},
        {SDL_SCANCODE_V, {"Melee", Feed::Button}},
        {SDL_SCANCODE_SPACE, {"Jump", Feed::Button}},
        {SDL_SCANCODE_C, {"Crouch", Feed::Button}},
        {SDL_SCANCODE_LSHIFT, {"Fire2", Feed::Button}},
        {SDL_SCANCODE_Q, {"Left", Feed::Button}},
        {SDL_SCANCODE_E, {"Right", Feed::Button}},
        {SDL_SCANCODE_T, {"Thermal", Feed::Button}},
        {SDL_SCANCODE_ESCAPE, {"Cancel", Feed::Button}},
        {SDL_SCANCODE_RETURN, {"Submit", Feed::Button}},
        {SDL_SCANCODE_D, {"Horizontal", Feed::AxisPositive}},
        {SDL_SCANCODE_RIGHT, {"Horizontal", Feed::AxisPositive}},
        {SDL_SCANCODE_A, {"Horizontal", Feed::AxisNegative}},
        {SDL_SCANCODE_LEFT, {"Horizontal", Feed::AxisNegative}},
        {SDL_SCANCODE_W, {"Vertical", Feed::AxisPositive}},
        {SDL_SCANCODE_UP, {"Vertical", Feed::AxisPositive}},
        {SDL_SCANCODE_S, {"Vertical", Feed::AxisNegative}},
        {SDL_SCANCODE_DOWN, {"Vertical", Feed::AxisNegative}},
    };
    return table;
}

const std::map<int, const char*>& PadButtons() {
    // The names are those of the key table, so a pad and a key drive the same Control and either
    // can hold it.
    static const std::map<int, const char*> table = {
        {SDL_CONTROLLER_BUTTON_A, "Jump"},
        {SDL_CONTROLLER_BUTTON_B, "Crouch"},
        {SDL_CONTROLLER_BUTTON_X, "Reload"},
        {SDL_CONTROLLER_BUTTON_Y, "Thermal"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "ThrowGrenade"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Melee"},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Fire2"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
        {SDL_CONTROLLER_BUTTON_START, "Cancel"},
    };
    return table;
}

// Sticks feed axes (y flipped so that up is +1); triggers feed a button past half travel and
// an axis with their travel.
struct PadAxis {
    const char* name;
    float sign;
    bool trigger;
};
const std::map<int, PadAxis>& PadAxes() {
    static const std::map<int, PadAxis> table = {
        {SDL_CONTROLLER_AXIS_LEFTX, {"Horizontal", 1.0f, false}},
        {SDL_CONTROLLER_AXIS_LEFTY, {"Vertical", -1.0f, false}},
        {SDL_CONTROLLER_AXIS_RIGHTX, {"LookX", 1.0f, false}},
        {SDL_CONTROLLER_AXIS_RIGHTY, {"LookY", -1.0f, false}},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, {"Fire1", 1.0f, true}},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, {"Aim", 1.0f, true}},
    };
    return table;
}

// A held key takes a third of a second to bring its axis from 0 to 1.
constexpr float kKeyAxisSpeed = 3.0f;  // units per second for smoothed keyboard axes
constexpr float kTriggerPress = 0.5f;  // trigger travel that holds its button

// One named control with its sources kept apart, so that letting go of one does not cancel
// another. They are combined in Refresh for the button and in GetAxis or GetAxisRaw for the axis.
struct Control {
    // Button.
    bool code = false;
    // A set of source ids, not a flag: with F and left Ctrl both down, releasing F leaves Fire1
    // held.
    std::set<int> physical;  // keys, mouse and pad buttons holding it
    bool held = false;
    int64_t downFrame = -1;
    int64_t upFrame = -1;
    bool hasButton = false;
    // Axis.
    bool hasAxis = false;
    float codeValue = 0.0f;
    float padValue = 0.0f;
    // Counts of held keys for each direction: D and the right arrow together make 2, and releasing
    // one still leaves the axis pushed.
    int keysPositive = 0;
    int keysNegative = 0;
    float smoothed = 0.0f;

    // Each direction counts once however many keys push it, and opposite directions cancel to 0.
    float keyRaw() const { return static_cast<float>((keysPositive > 0) - (keysNegative > 0)); }
};

struct Finger {
    Touch touch;
    // Where the finger was when the frame was latched, or where it went down if that was later;
    // deltaPosition is measured from here.
    Vec2 previous{0.0f};
    bool beganThisFrame = false;
};

struct State {
    std::unordered_map<std::string, Control> controls;
    std::deque<SDL_Event> queue;
    std::vector<Finger> fingers;
    // Tells real changes from repeated ones, and lists what to release when the window loses
    // focus.
    std::set<int> keysDown;
    // Bit 0 is the left button, bit 1 the right and bit 2 the middle one, the same numbering as
    // GetMouseButton.
    uint32_t mouseButtons = 0;
    Vec2 mouse{0.0f};
    Vec2 scroll{0.0f};
    bool keyboardOrMouse = false;  // a key or a real mouse (not a finger's stand-in) was used
    // The frame Sync last applied events for; -1 lets frame 0 be latched too.
    int64_t latched = -1;
    double smoothedAt = 0.0;  // unscaled time the smoothed axes were last advanced to
    uint32_t hookId = 0;      // the frame loop's input hook that latches every frame
    int64_t hookFrame = -1;   // the frame in which it last ran
    bool applying = false;    // inside Sync: changes belong to the frame being latched
    int dispatching = 0;      // inside the UI's input hook: the same
};

State& S() {
    static State s;
    return s;
}

// Creates the control if it is new. Queries go through Find instead, so asking for an unknown name
// adds nothing to the map.
Control& Get(std::string_view name) {
    return S().controls[std::string(name)];
}

const Control* Find(std::string_view name) {
    auto& c = S().controls;
    auto it = c.find(std::string(name));
    return it == c.end() ? nullptr : &it->second;
}

int64_t Now() {
    return Time::frameCount();
}

// Stamps a press or release only when the combined state flips. A second key going down on a held
// button therefore gives no second press.
void Refresh(Control& c, int64_t visibleFrame) {
    const bool held = c.code || !c.physical.empty();
    if (held == c.held) return;
    c.held = held;
    (held ? c.downFrame : c.upFrame) = visibleFrame;
}

// A change made while latching or dispatching belongs to the current frame. One made at any other
// time is stamped for the next, because some callers may already have asked in this frame:
// SetButton during frame 10 makes GetButtonDown true throughout frame 11.
int64_t VisibleFrame() {
    return S().applying || S().dispatching > 0 ? Now() : Now() + 1;
}

void PhysicalButton(std::string_view name, int source, bool down) {
    Control& c = Get(name);
    c.hasButton = true;
    if (down)
        c.physical.insert(source);
    else
        c.physical.erase(source);
    Refresh(c, VisibleFrame());
}

// Source ids keep keys, mouse buttons and pad controls apart in Control::physical.
constexpr int kMouseSource = 1 << 20;
// Pad and trigger ids must stay above those of keys and mouse: removing a pad drops every source
// from kPadSource upwards.
constexpr int kPadSource = 2 << 20;
constexpr int kTriggerSource = 3 << 20;

// Mouse positions come in window points; the screen is in drawable pixels (more on high-DPI).
Vec2 ScreenFromWindow(uint32_t windowId, int x, int y) {
    // Stays at 1 when there is no video, no such window or a size of zero, so that points are
    // taken as pixels.
    Vec2 scale(1.0f);
    if (windowId != 0 && SDL_WasInit(SDL_INIT_VIDEO))
        if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
            int ww = 0, wh = 0, dw = 0, dh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            SDL_GL_GetDrawableSize(w, &dw, &dh);
            if (ww > 0 && wh > 0 && dw > 0 && dh > 0)
                scale = Vec2(static_cast<float>(dw) / static_cast<float>(ww),
                             static_cast<float>(dh) / static_cast<float>(wh));
        }
    // SDL counts y downwards from the top, the game upwards from the bottom. With a window 540
    // points high and 1080 pixels to draw, y = 100 becomes 1080 - 200 = 880.
    return {static_cast<float>(x) * scale.x,
            static_cast<float>(Screen::height()) - static_cast<float>(y) * scale.y};
}

Finger* FindFinger(int64_t id) {
    for (auto& f : S().fingers)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}

// Returns false when the event must wait for the next frame (its finger went down this frame).
bool FingerEvent(int64_t id, Vec2 pos, uint32_t type) {
    auto& fingers = S().fingers;
    Finger* f = FindFinger(id);
    if (type == SDL_FINGERDOWN) {
        if (f && (f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled))
            return false;
        if (f) return true;  // a second down for a finger already down: ignore
        Finger nf;
        nf.touch.fingerId = id;
        nf.touch.position = pos;
        nf.touch.startPosition = pos;
        nf.touch.phase = TouchPhase::Began;
        nf.previous = pos;
        nf.beganThisFrame = true;
        fingers.push_back(nf);
        return true;
    }
    // Events for a finger that is unknown or already lifted are used up without effect, so they do
    // not block the queue.
    if (!f || f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled) return true;
    // A tap that goes down and up between two frames shows as Began in one and Ended in the next;
    // applied at once, the Began would never be seen.
    if (type == SDL_FINGERUP && f->beganThisFrame) return false;
    // The phase stays as it is on a move. Sync sets Moved once all events are in, so a finger that
    // lands and slides in one frame still reads Began.
    f->touch.position = pos;
    if (type == SDL_FINGERUP) f->touch.phase = TouchPhase::Ended;
    return true;
}

// Applies one event to the state; false means it must be kept and tried again next frame. Because
// the same event then comes through twice, a branch that returns false must do so before changing
// buttons or counts.
bool Apply(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            s.keyboardOrMouse = true;
            if (e.key.repeat) return true;
            const int code = e.key.keysym.scancode;
            const bool down = e.type == SDL_KEYDOWN;
            // Drops a down for a key already down and an up for one already up. That keeps the
            // axis counts balanced, for instance when the real key-up arrives after losing focus
            // has already released the key.
            if (down == (s.keysDown.count(code) > 0)) return true;
            if (down)
                s.keysDown.insert(code);
            else
                s.keysDown.erase(code);
            auto [first, last] = KeyBindings().equal_range(static_cast<SDL_Scancode>(code));
            for (auto it = first; it != last; ++it) {
                const Binding& b = it->second;
                if (b.feed == Feed::Button) {
                    PhysicalButton(b.name, code, down);
                } else {
                    Control& c = Get(b.name);
                    c.hasAxis = true;
                    int& count = b.feed == Feed::AxisPositive ? c.keysPositive : c.keysNegative;
                    count = std::max(0, count + (down ? 1 : -1));
                }
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches; the finger events already carry those,
            // so taking both would count a touch twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            s.keyboardOrMouse = true;
            s.mouse = ScreenFromWindow(e.motion.windowID, e.motion.x, e.motion.y);
            if (Input::mouseAsTouch && (s.mouseButtons & 1u))
                FingerEvent(Input::kMouseFingerId, s.mouse, SDL_FINGERMOTION);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            s.keyboardOrMouse = true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            s.mouse = ScreenFromWindow(e.button.windowID, e.button.x, e.button.y);
            const int index = e.button.button == SDL_BUTTON_LEFT     ? 0
                              : e.button.button == SDL_BUTTON_RIGHT  ? 1
                              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                     : -1;
            if (index < 0) return true;
            // The finger goes first: if its event has to wait, the button bit is still unchanged
            // and the whole click is repeated next frame.
            if (index == 0 && Input::mouseAsTouch) {
                if (!FingerEvent(Input::kMouseFingerId, s.mouse, down ? SDL_FINGERDOWN : SDL_FINGERUP))
                    return false;
            }
            if (down)
                s.mouseButtons |= 1u << index;
            else
                s.mouseButtons &= ~(1u << index);
            // The right button is one more source for Aim, beside the Z key and the left trigger.
            if (index == 1) PhysicalButton("Aim", kMouseSource + 1, down);
            return true;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            s.keyboardOrMouse = true;
            // Adds up all wheel events of the frame; a flipped wheel reports the opposite sign,
            // which is turned back here.
            s.scroll += Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) *
                        (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse case: touches SDL makes out of the mouse are skipped, as the mouse
            // branches feed their own finger.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            // SDL gives finger positions as 0..1 of the window with y downwards; this makes them
            // pixels with y upwards.
            const Vec2 pos{
                std::clamp(e.tfinger.x, 0.0f, 1.0f) * static_cast<float>(Screen::width()),
                (1.0f - std::clamp(e.tfinger.y, 0.0f, 1.0f)) * static_cast<float>(Screen::height())};
            // Finger ids are only unique per touch device.
            const uint64_t raw =
                static_cast<uint64_t>(e.tfinger.fingerId) + (static_cast<uint64_t>(e.tfinger.touchId) << 32);
            // Clearing the top bit keeps the id from being negative.
            return FingerEvent(static_cast<int64_t>(raw & 0x7fffffffffffffffull), pos, e.type);
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = PadButtons().find(e.cbutton.button);
            if (it != PadButtons().end())
                PhysicalButton(it->second, kPadSource + e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = PadAxes().find(e.caxis.axis);
            if (it == PadAxes().end()) return true;
            const PadAxis& a = it->second;
            float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f) * a.sign;
            // The cap keeps the divisor below at 0.05 or more, even with a dead zone set to 1.
            const float dz = std::clamp(Input::stickDeadZone, 0.0f, 0.95f);
            // Rescales what is left so that the value starts from 0 at the edge of the dead zone
            // and still reaches 1: with a zone of 0.2, a travel of 0.6 gives (0.6 - 0.2) / 0.8 =
            // 0.5.
            v = std::abs(v) <= dz ? 0.0f : std::copysign((std::abs(v) - dz) / (1.0f - dz), v);
            Control& c = Get(a.name);
            c.hasAxis = true;
            c.padValue = v;
            if (a.trigger) PhysicalButton(a.name, kTriggerSource + e.caxis.axis, v >= kTriggerPress);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL sends button and axis events only for controllers that are open. `which` is a
            // device index here but an instance id on removal, hence the different lookup there.
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerOpen(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
                if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
                    SDL_GameControllerClose(pad);
            // Let go of whatever the pad held, so nothing stays stuck down.
            for (auto& [name, c] : s.controls) {
                c.padValue = 0.0f;
                // Source ids do not tell one pad from another, so this lets go of what any pad
                // held; keys and mouse buttons stay.
                std::erase_if(c.physical, [](int src) { return src >= kPadSource; });
                Refresh(c, VisibleFrame());
            }
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while the window is away never arrive: release everything held.
                for (int code : std::set<int>(s.keysDown)) {
                    SDL_Event up{};
                    up.type = SDL_KEYUP;
                    up.key.keysym.scancode = static_cast<SDL_Scancode>(code);
                    // Going through the normal key-up path releases buttons and axis counts alike,
                    // and stamps the release.
                    Apply(up);
                }
            }
            return true;
        default:
            return true;
    }
}

}  // namespace

// Brings the state up to the current frame, at most once per frame. Queries and setters call it
// first, so it does not matter who asks first.
void Input::Sync() {
    State& s = S();
    const int64_t now = Now();
    // Guards against being called again from inside the latching below.
    if (s.applying) return;
    // The hook runs first in every frame. Installed but silent this frame, or the clocks gone
    // back: FrameLoop::Reset cleared the world, and what was held belongs to the old one (its
    // frame numbers would read as this world's).
    if ((s.hookId != 0 && s.hookFrame != now) || now < s.latched) {
        FrameLoop::RemoveHook(s.hookId);
        s = State{};
    }
    if (s.hookId == 0) {
        s.hookId = FrameLoop::AddHook(
            FramePhase::Input,
            [](double) {
                // Must be noted before Sync runs, or Sync would take the hook for silent and throw
                // the state away.
                S().hookFrame = Time::frameCount();
                Input::Sync();
            },
            -1000, true);
        // The new hook has not run in this frame, so it is counted as if it had; otherwise the
        // next query in the same frame would discard everything.
        s.hookFrame = now;
    }
    if (now == s.latched) return;
    s.latched = now;
    // From here until it is cleared, presses and releases are stamped with this frame instead of
    // the next.
    s.applying = true;

    // Fingers lifted last frame are gone; the others stand still until an event moves them.
    std::erase_if(s.fingers, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (auto& f : s.fingers) {
        // The old position is kept before any event moves the finger, and Began lasts for one
        // frame only.
        f.previous = f.touch.position;
        f.touch.phase = TouchPhase::Stationary;
        f.beganThisFrame = false;
    }
    s.scroll = Vec2(0.0f);

    while (!s.queue.empty()) {
        // Stopping, rather than skipping to later events, keeps presses, moves and releases in the
        // order they happened.
        if (!Apply(s.queue.front())) break;  // the rest waits for the next frame, in order
        s.queue.pop_front();
    }

    for (auto& f : s.fingers) {
        // Worked out after the whole queue, so several moves within one frame add up to one delta.
        f.touch.deltaPosition = f.touch.position - f.previous;
        if (f.touch.phase == TouchPhase::Stationary && f.touch.deltaPosition != Vec2(0.0f))
            f.touch.phase = TouchPhase::Moved;
    }

    // Smoothing follows real time even over frames in which nobody asked.
    const double nowTime = Time::unscaledTime();
    // At 20 ms per frame the step is 0.06. After a long gap it may exceed 1, but the min and max
    // below stop at the target.
    const float step = kKeyAxisSpeed * static_cast<float>(std::max(0.0, nowTime - s.smoothedAt));
    s.smoothedAt = nowTime;
    for (auto& [name, c] : s.controls) {
        if (!c.hasAxis) continue;
        // Only the keyboard part is smoothed; pad and code values reach GetAxis directly.
        const float target = c.keyRaw();
        if (target != 0.0f && c.smoothed * target < 0.0f) c.smoothed = 0.0f;  // reversing snaps through 0
        if (c.smoothed < target)
            c.smoothed = std::min(target, c.smoothed + step);
        else if (c.smoothed > target)
            c.smoothed = std::max(target, c.smoothed - step);
    }
    s.applying = false;
}

// Latches first, then marks the dispatch, so that a SetButton made by the UI in between counts for
// this frame. A counter lets such sections nest; each needs its EndDispatch.
void Input::BeginDispatch() {
    Sync();
    ++S().dispatching;
}

void Input::EndDispatch() {
    // An EndDispatch without a matching begin leaves the count at 0 rather than below it.
    S().dispatching = std::max(0, S().dispatching - 1);
}

// Only queues the event. It takes effect at the next latch, which is in the next frame if this one
// is already latched.
void Input::HandleSdlEvent(const SDL_Event& event) {
    S().queue.push_back(event);
}

// Sends a made-up touch through the queue, so it follows the same rules as a real finger. Canceled
// is sent as a finger-up and later reads as Ended; Moved and Stationary both become a motion.
void Input::InjectTouch(int64_t fingerId, TouchPhase phase, Vec2 position) {
    SDL_Event e{};
    e.type = phase == TouchPhase::Began                                    ? SDL_FINGERDOWN
             : phase == TouchPhase::Ended || phase == TouchPhase::Canceled ? SDL_FINGERUP
                                                                           : SDL_FINGERMOTION;
    // The touch id goes into the upper half of the finger id, so finger 3 injected here is
    // reported by GetTouch as 4294967299.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = position.x / static_cast<float>(Screen::width());
    e.tfinger.y = 1.0f - position.y / static_cast<float>(Screen::height());
    S().queue.push_back(e);
}

void Input::Reset() {
    S() = State{};
}

bool Input::keyboardOrMouseUsed() {
    Sync();
    return S().keyboardOrMouse;
}

bool Input::GetButton(std::string_view name) {
    Sync();
    const Control* c = Find(name);
    return c && c->held;
}

// Stays true for the whole frame of the press. A key pressed and released between two frames gives
// both GetButtonDown and GetButtonUp in the same frame, while GetButton is false.
bool Input::GetButtonDown(std::string_view name) {
    Sync();
    const Control* c = Find(name);
    return c && c->downFrame == Now();
}

bool Input::GetButtonUp(std::string_view name) {
    Sync();
    const Control* c = Find(name);
    return c && c->upFrame == Now();
}

namespace {
// Compares by size and keeps the sign; on a tie the first one wins.
float Strongest(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}
}  // namespace

// The source pushed furthest decides, they are not added: code 0.3 and pad -0.7 give -0.7. A
// control that has only ever been a button reads as 0 or 1.
float Input::GetAxisRaw(std::string_view name) {
    Sync();
    const Control* c = Find(name);
    if (!c) return 0.0f;
    if (!c->hasAxis) return c->held ? 1.0f : 0.0f;
    return Strongest(Strongest(Strongest(c->codeValue, c->padValue), c->keyRaw()), c->held ? 1.0f : 0.0f);
}

float Input::GetAxis(std::string_view name) {
    Sync();
    const Control* c = Find(name);
    if (!c) return 0.0f;
    if (!c->hasAxis) return c->held ? 1.0f : 0.0f;
    return Strongest(Strongest(Strongest(c->codeValue, c->padValue), c->smoothed), c->held ? 1.0f : 0.0f);
}

// Code is one more holder beside the physical ones: passing false does not release a button that a
// key still holds.
void Input::SetButton(std::string_view name, bool held) {
    Sync();
    Control& c = Get(name);
    c.hasButton = true;
    c.code = held;
    Refresh(c, VisibleFrame());
}

void Input::SetAxis(std::string_view name, float value) {
    Sync();
    Control& c = Get(name);
    c.hasAxis = true;
    // A value that is not finite counts as 0, since a NaN would pass through the clamp. The value
    // stays until the next SetAxis.
    c.codeValue = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

int Input::touchCount() {
    Sync();
    return static_cast<int>(S().fingers.size());
}

Touch Input::GetTouch(int index) {
    Sync();
    const auto& f = S().fingers;
    // `index` is a place in the list, not a finger id, and places shift when an earlier finger is
    // removed. Outside the list the result is a default Touch.
    if (index < 0 || index >= static_cast<int>(f.size())) return {};
    return f[static_cast<size_t>(index)].touch;
}

Vec2 Input::mousePosition() {
    Sync();
    return S().mouse;
}

Vec2 Input::mouseScrollDelta() {
    Sync();
    return S().scroll;
}

bool Input::GetMouseButton(int button) {
    Sync();
    // The range check comes first, so that the shift is never made with a negative or too large
    // count.
    return button >= 0 && button < 3 && (S().mouseButtons & (1u << button));
}

}  // namespace engine
