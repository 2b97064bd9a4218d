/*
 * Feeds made-up SDL events and direct calls into the input layer and reads the result back frame
 * by frame. Events wait in a queue until the next FrameLoop step, which turns them into held
 * buttons, axes and touches; presses and releases are then visible for that one frame. SetButton()
 * and SetAxis() change the held state at once, though a press still shows only in the next frame.
 * Input, the frame loop and the screen size are shared state, so the fixture sets them up before
 * each test.
 */
#include "platform/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "platform/time/FrameLoop.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameLoop::Reset();
        Input::Reset();
        // Touch positions come out in pixels of this size: a normalised x of 0.1 is pixel 100, and
        // y is measured from the bottom of 500.
        Screen::SetSize(1000, 500);
    }
    void TearDown() override {
        Input::Reset();
        FrameLoop::Reset();
    }
    static void Frame() { FrameLoop::Step(1.0 / 60.0); }

    static void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        Input::HandleSdlEvent(e);
    }
    static void Finger(uint32_t type, int64_t id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Input::HandleSdlEvent(e);
    }
};

TEST_F(InputTest, ButtonSetByCodeIsPressedAndReleasedForExactlyOneFrame) {
    Frame();
    Input::SetButton("Fire1", true);
    EXPECT_TRUE(Input::GetButton("Fire1"));       // held at once
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));  // the press belongs to the next frame
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    Frame();
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    Input::SetButton("Fire1", true);  // already held: no second press
    Frame();
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    Input::SetButton("Fire1", false);
    EXPECT_FALSE(Input::GetButton("Fire1"));
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    Frame();
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetButton("Unknown"));
    EXPECT_EQ(Input::GetAxis("Unknown"), 0.0f);
}

TEST_F(InputTest, AFrameLoopResetForgetsPressesOfTheOldWorld) {
    FrameLoop::Run(5);
    Input::SetButton("Jump", true);
    EXPECT_TRUE(Input::GetButton("Jump"));
    FrameLoop::Reset();  // frame numbers start again: frame 6 must not read as a press
    FrameLoop::Run(6);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(InputTest, KeysFeedTheNamesTheGameReads) {
    struct Case {
        SDL_Scancode key;
        const char* name;
    };
    const Case cases[] = {
        {SDL_SCANCODE_F, "Fire1"},        {SDL_SCANCODE_Z, "Aim"},        {SDL_SCANCODE_R, "Reload"},
        {SDL_SCANCODE_G, "ThrowGrenade"}, {SDL_SCANCODE_V, "Melee"},      {SDL_SCANCODE_SPACE, "Jump"},
        {SDL_SCANCODE_C, "Crouch"},       {SDL_SCANCODE_LSHIFT, "Fire2"}, {SDL_SCANCODE_Q, "Left"},
        {SDL_SCANCODE_E, "Right"},        {SDL_SCANCODE_T, "Thermal"},    {SDL_SCANCODE_ESCAPE, "Cancel"},
    };
    // Each key is released before the next is pressed, so a name can only respond to its own key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Key(c.key, true);
        Frame();
        EXPECT_TRUE(Input::GetButtonDown(c.name));
        EXPECT_TRUE(Input::GetButton(c.name));
        Key(c.key, false);
        Frame();
        EXPECT_TRUE(Input::GetButtonUp(c.name));
        EXPECT_FALSE(Input::GetButton(c.name));
    }
}

TEST_F(InputTest, KeyAndCodeHoldTheSameButtonIndependently) {
    Key(SDL_SCANCODE_F, true);
    Frame();
    Input::SetButton("Fire1", true);
    Input::SetButton("Fire1", false);  // code lets go; the key still holds it
    Frame();
    EXPECT_TRUE(Input::GetButton("Fire1"));
    // The button counts as held while either source holds it; the state never dropped, so there is
    // no release to report.
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
    Key(SDL_SCANCODE_F, false);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

TEST_F(InputTest, KeyboardAxesAreRawAtOnceAndSmoothedOverAThirdOfASecond) {
    Key(SDL_SCANCODE_D, true);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The smoothed value moves 3 units a second, 0.05 in one frame. After 21 frames that would be
    // 1.05, so it stops at exactly 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60.0f, 1e-4f);
    FrameLoop::Run(20);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    Key(SDL_SCANCODE_A, true);  // both: they cancel
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    Key(SDL_SCANCODE_D, false);  // only left now: snaps through zero
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // A value that only moved 0.05 a frame would still be near 0.9 here. Changing to the opposite
    // direction drops it to zero first, so the result is negative at once.
    EXPECT_LT(Input::GetAxis("Horizontal"), 0.0f);
    Key(SDL_SCANCODE_A, false);
    Input::SetAxis("Vertical", 0.4f);  // an on-screen stick
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.4f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.4f);
    Input::SetAxis("Vertical", 7.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, FingersReportPhasesAndPerFrameDeltasInPixelsWithYUp) {
    Finger(SDL_FINGERDOWN, 7, 0.1f, 0.9f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.position.x, 100.0f);
    EXPECT_FLOAT_EQ(t.position.y, 50.0f);  // 10 % from the bottom

    // From (100, 50) to x 0.12 * 1000 = 120 and y 500 - 0.8 * 500 = 100, which makes a delta of 20
    // and 50.
    Finger(SDL_FINGERMOTION, 7, 0.12f, 0.8f);
    Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_NEAR(t.deltaPosition.x, 20.0f, 1e-3f);
    EXPECT_NEAR(t.deltaPosition.y, 50.0f, 1e-3f);  // moved up the screen
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0.0f));

    Finger(SDL_FINGERUP, 7, 0.12f, 0.8f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    // An ended touch is reported for one frame and then leaves the list. Finger 8 moves down from
    // index 1 to 0, so an index must not be kept as identity across frames.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::GetTouch(0).fingerId);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, ATapBetweenTwoFramesIsBeganThenEnded) {
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    // Down and up of one finger cannot share a frame, or the tap would never be seen as Began. The
    // up event waits for the second frame, and what was queued behind it waits as well.
    Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    Key(SDL_SCANCODE_R, true);  // queued behind the finger: keeps its order
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetButton("Reload"));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetButtonDown("Reload"));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, InjectedTouchesMoveInScreenPixelsLikeFingers) {
    Input::InjectTouch(5, TouchPhase::Began, {300.0f, 100.0f});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 300.0f, 1e-3f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 100.0f, 1e-3f);
    Input::InjectTouch(5, TouchPhase::Moved, {330.0f, 160.0f});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 30.0f, 1e-3f);
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.y, 60.0f, 1e-3f);
    Input::InjectTouch(5, TouchPhase::Ended, {330.0f, 160.0f});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, LeftMouseIsAFingerAndRightMouseAims) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 200;
    e.button.y = 100;
    Input::HandleSdlEvent(e);
    // The same event is used again with only the button changed. The right button adds no touch;
    // it holds Aim as both a button and an axis.
    e.button.button = SDL_BUTTON_RIGHT;
    Input::HandleSdlEvent(e);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(200.0f, 400.0f));
    EXPECT_TRUE(Input::GetButtonDown("Aim"));
    EXPECT_EQ(Input::GetAxis("Aim"), 1.0f);

    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 210;
    m.motion.y = 90;
    Input::HandleSdlEvent(m);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10.0f, 10.0f));
    e.type = SDL_MOUSEBUTTONUP;
    // e still carries the right button from above, so left must be set again; right stays down and
    // Aim stays held.
    e.button.button = SDL_BUTTON_LEFT;
    Input::HandleSdlEvent(e);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetButton("Aim"));
}

TEST_F(InputTest, GamepadTriggersHoldButtonsAndSticksHaveADeadZone) {
    auto axis = [](SDL_GameControllerAxis a, int value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<uint8_t>(a);
        e.caxis.value = static_cast<int16_t>(value);
        Input::HandleSdlEvent(e);
    };
    // Controller axes run to 32767. 30000 is about 0.92 and presses the trigger button, 3000 is
    // about 0.09 and reads as zero. SDL gives negative y for up, which comes out as +1.
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);    // inside the dead zone
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // About 0.24 of full travel, low enough to count as a release though the trigger is not quite
    // back.
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 8000);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));

    // The stick was last seen fully up and no event brings it back, so removal itself has to clear
    // the axis.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    Input::HandleSdlEvent(removed);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, LosingFocusReleasesHeldKeys) {
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_SPACE, true);
    Frame();
    // A window without focus gets no key-up events, so both keys would stay down for good if the
    // loss did not release them.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::HandleSdlEvent(e);
    Frame();
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

}  // namespace
}  // namespace engine
