/*
 * Checks that a fade runs its callback once, at the midpoint of the animation, and that a fader
 * with nothing to play runs it at once. SetUp registers stand-alone clips with known lengths, so
 * the tests can place the midpoint by counting frames of a sixtieth of a second. MakeFader then
 * builds a fader with a working graph, while the last test builds two without one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "flow/FlowFixture.h"
#include "flow/ScreenFader.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/time/Time.h"

namespace HX::test {
namespace {

class ScreenFaderTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The fade as the game's graph plays it, on a clip of 0.6 s: midpoint at 0.3 s.
        auto fade = std::make_shared<engine::AnimationClip>("Fader.Fade");
        fade->length = 0.6f;
        engine::AnimationClips::Register(fade);
        auto clear = std::make_shared<engine::AnimationClip>("Fader.Clear");
        clear->length = 1.0f;
        clear->wrapMode = engine::WrapMode::Loop;
        engine::AnimationClips::Register(clear);
    }

    ScreenFader* MakeFader() {
        engine::GameObject* go = engine::GameObject::Create("Fader");
        // Kept inactive until the animator has its graph and time mode, so the fader wakes up
        // beside a finished animator.
        go->SetActive(false);
        auto* anim = go->AddComponent<engine::Animator>();
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(anim->SetController("ScreenFader"));
        anim->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        auto* fader = go->AddComponent<ScreenFader>();
        go->SetActive(true);
        return fader;
    }
};

TEST_F(ScreenFaderTest, CallbackRunsOnceAtTheMidpoint) {
    ScreenFader* fader = MakeFader();
    EXPECT_EQ(ScreenFader::Instance, fader);
    int runs = 0;
    fader->Fade([&] { ++runs; });
    Frames(16);  // 0.27 s
    EXPECT_EQ(runs, 0) << "just short of the midpoint";
    Frames(4);  // 0.33 s
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(fader->onMiddle);
    Frames(120);
    EXPECT_EQ(runs, 1) << "once per fade";

    // The fade plays on real time, so it also works in the pause menu.
    engine::Time::SetTimeScale(0.0);
    fader->Fade([&] { ++runs; });
    // 30 frames are 0.5 s of unscaled time, well past the midpoint at 0.3 s, although scaled time
    // stands still.
    Frames(30);
    EXPECT_EQ(runs, 2);
    engine::Time::SetTimeScale(1.0);
}

TEST_F(ScreenFaderTest, ActionMayStartTheNextFade) {
    ScreenFader* fader = MakeFader();
    int second = 0;
    // The inner Fade registers its callback while the outer one is still running. Emptying the
    // slot after the call instead of before it would wipe the new callback, and second would stay
    // 0.
    fader->Fade([&] { fader->Fade([&] { ++second; }); });
    Frames(20);
    EXPECT_TRUE(fader->onMiddle) << "the new callback is kept";
    Frames(120);
    EXPECT_EQ(second, 1);
}

TEST_F(ScreenFaderTest, MidpointWithoutCallbackAndFaderWithoutAnimation) {
    ScreenFader* fader = MakeFader();
    fader->OnAction();  // nothing registered: nothing happens

    auto* bare = engine::GameObject::Create("Bare")->AddComponent<ScreenFader>();
    bool ran = false;
    // No frame runs between this call and the check, so the callback has to run inside Fade
    // itself.
    bare->Fade([&] { ran = true; });
    EXPECT_TRUE(ran) << "the cut happens even without the animation";
    EXPECT_EQ(ScreenFader::Instance, bare);
    (void)fader;

    // An animator whose graph could not be loaded plays nothing either.
    engine::GameObject* go = engine::GameObject::Create("Broken");
    go->AddComponent<engine::Animator>()->SetController(engine::ControllerPtr{});
    auto* broken = go->AddComponent<ScreenFader>();
    ran = false;
    broken->Fade([&] { ran = true; });
    EXPECT_TRUE(ran) << "a fade without a graph still reaches its midpoint";
}

}  // namespace
}  // namespace HX::test
