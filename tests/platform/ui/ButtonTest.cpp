/*
 * Drives a button, an on-screen fire control and a virtual stick with injected finger events, then
 * checks clicks, tints and what Input reports. The fixture builds one button in the middle of the
 * screen for the tests to share. A test injects an event with Finger and runs Frame before reading
 * the result, while Tap needs no Frame after it.
 */
#include "UiTestSupport.h"

namespace uitest {
namespace {

class ButtonTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        button = CreateButton("Play", root, nullptr, Color::White(), "PLAY", {.size = {300, 120}});
        Frame();
    }
    Button* button = nullptr;
    // The button's layout gives only a size, so it sits mid-screen: 300 by 120 here spans x 810 to
    // 1110 and y 480 to 600.
    const Vec2 centre{960, 540};
};

TEST_F(ButtonTest, InjectedFingerEventsClickItOnRelease) {
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Finger(SDL_FINGERDOWN, centre);
    Frame();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->targetGraphic->tint, button->pressedColor.vec4());  // pressed tint
    EXPECT_EQ(clicks, 0);
    Finger(SDL_FINGERMOTION, centre + Vec2(4, 3));  // a wobble under the drag threshold
    Frame();
    Finger(SDL_FINGERUP, centre + Vec2(4, 3));
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->targetGraphic->tint, Vec4(1.0f));
}

TEST_F(ButtonTest, ReleasedOffTheButtonIsNoClick) {
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Finger(SDL_FINGERDOWN, centre);
    Frame();
    // 400 to the right puts the finger at x 1360, well past the button's right edge at 1110.
    Finger(SDL_FINGERMOTION, centre + Vec2(400, 0));
    Frame();
    Finger(SDL_FINGERUP, centre + Vec2(400, 0));
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ListenersAreAddedRemovedOneOrAll) {
    std::vector<int> calls;
    // Add returns a handle that Remove takes to drop this one listener and leave the other in
    // place.
    const auto a = button->onClick.Add([&] { calls.push_back(1); });
    button->onClick.Add([&] { calls.push_back(2); });
    Tap(centre);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    button->onClick.Remove(a);
    Tap(centre);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    button->onClick.RemoveAll();
    button->onClick.Add([&] { calls.push_back(3); });
    Tap(centre);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 3}));
}

TEST_F(ButtonTest, NotInteractableTakesNoClickAndShowsTheDisabledTint) {
    int clicks = 0, sounds = 0;
    button->onClick.Add([&] { ++clicks; });
    const auto hook = Button::onAnyClick().Add([&](Button&) { ++sounds; });
    button->interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(sounds, 0);
    EXPECT_EQ(button->targetGraphic->tint, button->disabledColor.vec4());
    button->interactable = true;
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds, 1);  // the click sound hook runs for every click
    // The hook is reached through the class, not this button, and its lambda refers to a local, so
    // it must go before the test returns.
    Button::onAnyClick().Remove(hook);
}

TEST_F(ButtonTest, AListenerThatHidesThePanelIsSafe) {
    GameObject* panel = button->gameObject();
    int clicks = 0;
    button->onClick.Add([&] {
        ++clicks;
        panel->SetActive(false);
    });
    // Runs after the listener that hides the panel, so a count of 2 shows the same click still
    // reached it.
    button->onClick.Add([&] { ++clicks; });
    Tap(centre);
    EXPECT_EQ(clicks, 2);
    Tap(centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, OnScreenControlsHoldVirtualButtonsWhileTheFingerIsDown) {
    auto* fire = CreateImage("Fire", root, nullptr, Color::White(),
                             {.anchor = {1, 0}, .position = {-200, 200}, .size = {200, 200}}, Taps::Catch);
    fire->gameObject()->AddComponent<InputButton>()->buttonName = "Fire1";
    Frame();
    // Anchored to the bottom right corner, so the control's centre is 200 in from the right and
    // 200 up.
    const Vec2 at{1920 - 200, 200};
    Finger(SDL_FINGERDOWN, at, 5);
    Frame();
    // Pressed in the input phase: this very frame sees it.
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    Frame(3);
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    Finger(SDL_FINGERUP, at, 5);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire1"));

    // Hidden while held: let go, not stuck.
    Finger(SDL_FINGERDOWN, at, 6);
    Frame();
    fire->gameObject()->SetActive(false);
    // No Frame runs after SetActive, so hiding the control must itself release the button.
    EXPECT_FALSE(Input::GetButton("Fire1"));
}

TEST_F(ButtonTest, AVirtualStickSetsTwoAxesFromTheFingersOffset) {
    Image* pad = CreateImage("Stick", root, nullptr, Color::White(),
                             {.anchor = {0, 0}, .position = {250, 250}, .size = {300, 300}}, Taps::Catch);
    auto* stick = pad->gameObject()->AddComponent<InputStick>();
    // Finger travel that gives full deflection: 50 to the right reads 50 / 100 = 0.5, and 250 up
    // would be 2.5 but reads 1.
    stick->range = 100;
    Frame();
    Finger(SDL_FINGERDOWN, {250, 250}, 3);
    Frame();
    Finger(SDL_FINGERMOTION, {300, 250}, 3);
    Frame();
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 0.5f, 1e-3f);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 0.0f, 1e-3f);
    Finger(SDL_FINGERMOTION, {250, 500}, 3);  // far up: clamped to full deflection
    Frame();
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 1.0f, 1e-3f);
    Finger(SDL_FINGERUP, {250, 500}, 3);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

}  // namespace
}  // namespace uitest
