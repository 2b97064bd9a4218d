/*
 * Tests easing functions, animation curves and the tweens that move values over time. A tween
 * reads its start value when it begins to run, then writes a new value each frame through its
 * setter, shaped by its ease. Creating one is enough to make it run; the returned handle is for
 * settings, pausing and killing. Tests advance time in fixed steps through Seconds and compare
 * values at chosen moments. Scaled tweens follow the game's time scale, and unscaled ones go on
 * while it is zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../object/ObjectTestSupport.h"
#include "platform/math/MathUtil.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;
using namespace enginetest;

namespace {

constexpr double kDt = 0.125;  // exact in binary, so times land on the checks exactly

class TweenTest : public EngineTest {
  protected:
    float value = 0.0f;
    // The setter writes into the fixture, so a test can read the current value between steps and
    // also change it behind the tween's back.
    Tween ValueTo(float end, double duration) {
        return tween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Turns seconds into whole steps; the added 0.5 rounds to the nearest count, for example 0.375
    // / 0.125 = 3. Use multiples of kDt, since other durations would be rounded.
    static void Seconds(double s) { FrameLoop::Run(static_cast<int>(s / kDt + 0.5), kDt); }
};

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Relies on Spring being the last enumerator and on the values running from 0 without gaps. An
    // ease added after Spring would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::Spring); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-5f) << EaseName(e);
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-5f) << EaseName(e);
        EXPECT_EQ(ParseEase(EaseName(e)), e) << EaseName(e);
    }
}

TEST(EaseTest, MiddleValuesHaveTheShapeOfTheirName) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The values follow from the usual formulas: OutQuint at 0.5 is 1 - 0.5^5 = 31/32, InOutQuad
    // at 0.25 is 2 * 0.25^2 = 0.125, and InSine at 0.5 is 1 - cos(45 degrees) = 0.2929. The
    // tolerance allows for the four decimals written here.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},      {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuint, 0.5f, 1.0f / 32},
        {Ease::OutQuint, 0.5f, 31.0f / 32}, {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InBack, 0.5f, -0.0877f},     {Ease::OutBack, 0.5f, 1.0877f},
        {Ease::InOutBack, 0.5f, 0.5f},      {Ease::OutBounce, 0.5f, 0.7656f},
        {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.2929f},
    };
    for (const auto& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-3f) << EaseName(c.ease);
}

TEST(EaseTest, BackElasticAndSpringOvershootTheEnd) {
    for (Ease e : {Ease::OutBack, Ease::InOutBack, Ease::OutElastic, Ease::Spring}) {
        float peak = 0.0f;
        // The peak is searched over 101 samples. It must pass 1 clearly enough to be seen, yet
        // stay below 1.5.
        for (int i = 0; i <= 100; ++i) peak = std::max(peak, EaseValue(e, i / 100.0f));
        EXPECT_GT(peak, 1.02f) << EaseName(e);
        EXPECT_LT(peak, 1.5f) << EaseName(e);
    }
    // Bounce never leaves the 0..1 band.
    for (int i = 0; i <= 100; ++i) {
        EXPECT_GE(EaseValue(Ease::OutBounce, i / 100.0f), -1e-6f);
        EXPECT_LE(EaseValue(Ease::OutBounce, i / 100.0f), 1.0f + 1e-6f);
    }
}

TEST(EaseTest, NamesFromSceneDataParse) {
    // Both spellings are understood: the scene data's form with or without the ease prefix, and
    // the enumerator's own name.
    EXPECT_EQ(ParseEase("linear"), Ease::Linear);
    EXPECT_EQ(ParseEase("easeInBack"), Ease::InBack);
    EXPECT_EQ(ParseEase("easeInOutBack"), Ease::InOutBack);
    EXPECT_EQ(ParseEase("spring"), Ease::Spring);
    EXPECT_EQ(ParseEase("OutQuad"), Ease::OutQuad);
    EXPECT_EQ(ParseEase("pingPong"), std::nullopt);  // a loop type, not an ease
    EXPECT_EQ(ParseEase(""), std::nullopt);
}

TEST(AnimationCurveTest, HermiteBetweenKeysAndHeldOutside) {
    // The arguments are start time, start value, end time and end value, so this line has slope 2
    // and gives 0.5 at 0.25. Outside the keys the nearest end value is held.
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_NEAR(line.Evaluate(0.25f), 0.5f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(2.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(-1.0f), 0.0f, 1e-5f);
    const AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(s.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_LT(s.Evaluate(0.1f), 0.1f);  // flat tangents: slow start
    // A key is time, value and two tangents. With flat tangents the curve turns exactly at the
    // middle key and reaches 1 there.
    AnimationCurve bump({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    EXPECT_NEAR(bump.Evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(bump.Evaluate(1.0f), 0.0f, 1e-5f);
    // A curve without keys gives 0 instead of reading a key that does not exist.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST_F(TweenTest, ValueAtStartMiddleAndEndAndCompletesOnce) {
    int completed = 0;
    // The returned handle is dropped at once and the tween still runs, so its life does not hang
    // on the handle.
    ValueTo(10.0f, 1.0).OnComplete([&] { ++completed; });
    EXPECT_EQ(value, 0.0f);
    Seconds(0.5);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    Seconds(0.375);
    EXPECT_EQ(completed, 0);  // just short of the end
    Seconds(0.125);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    // Another second passes to show that a finished tween neither completes again nor stays in the
    // active list.
    Seconds(1.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, EaseShapesTheValueOverTime) {
    ValueTo(10.0f, 1.0).SetEase(Ease::OutQuad);
    Seconds(0.5);
    // OutQuad at half time is 0.75, which makes 7.5 on the way from 0 to 10.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
}

TEST_F(TweenTest, CurveEaseShapesTheValue) {
    // This curve reaches 1 at half time and stays there, so the value arrives at 10 with half the
    // duration left.
    ValueTo(10.0f, 1.0).SetEase(AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}}));
    Seconds(0.5);
    EXPECT_NEAR(value, 10.0f, 1e-4f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    std::vector<std::string> log;
    Tween t =
        ValueTo(10.0f, 1.0).SetDelay(0.5).OnStart([&] { log.push_back("start " + std::to_string(value)); });
    Seconds(0.25);
    value = 6.0f;  // moved by someone else during the delay
    Seconds(0.125);
    EXPECT_TRUE(log.empty());
    // A tween still in its delay does not count as playing.
    EXPECT_FALSE(t.IsPlaying());
    Seconds(0.125);
    ASSERT_EQ(log.size(), 1u);
    // to_string writes 6.000000, so only the beginning of the entry is compared. The start
    // callback sees the moved value, not the 0 from when the tween was made.
    EXPECT_EQ(log[0].rfind("start 6", 0), 0u);
    EXPECT_TRUE(t.IsPlaying());
    Seconds(0.5);
    EXPECT_NEAR(value, 8.0f, 1e-4f);  // half way from 6 to 10
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensButNotRealTimeOnes) {
    float real = 0.0f;
    int scaledCalls = 0, realCalls = 0;
    ValueTo(10.0f, 1.0);
    tween::To<float>([&] { return real; }, [&](float v) { real = v; }, 10.0f, 1.0).SetUnscaled();
    tween::DelayedCall(0.5, [&] { ++scaledCalls; });
    // The last argument puts the call on real time.
    tween::DelayedCall(
        0.5, [&] { ++realCalls; }, true);
    Seconds(0.25);
    Time::SetTimeScale(0.0);
    Seconds(0.5);
    // Only the first quarter second counted for the scaled tween, giving 2.5. The real-time one
    // has 0.75 s behind it and stands at 7.5.
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    EXPECT_NEAR(real, 7.5f, 1e-4f);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(realCalls, 1);
    Time::SetTimeScale(1.0);
    Seconds(0.25);
    // The scaled tween carries on from where it stopped: 0.25 + 0.25 = 0.5 s of game time, which
    // is also when the scaled call is due.
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TweenTest, DelayedCallFiresAtItsTimeAndNotJustBefore) {
    int calls = 0;
    // Moves the clock off zero first, so a call that measured from the start of the game would
    // fire too early and fail the check.
    Seconds(0.25);
    tween::DelayedCall(0.5, [&] { ++calls; });
    Seconds(0.375);
    EXPECT_EQ(calls, 0);
    Seconds(0.125);
    EXPECT_EQ(calls, 1);
}

// A tween made inside a frame counts from the game time at which it was made.
TEST_F(TweenTest, TweenMadeDuringAFrameStartsCountingNextFrame) {
    tween::DelayedCall(0.25, [&] { ValueTo(10.0f, 1.0); });
    Seconds(0.25);  // made in this frame's tween phase
    // The new tween must not also be given the step that created it, or it would already stand at
    // 1.25.
    EXPECT_EQ(value, 0.0f);
    Seconds(0.5);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
}

TEST_F(TweenTest, PingPongRunsBackAndForth) {
    int steps = 0, completed = 0;
    // Each pass counts as a loop, so two loops are one trip there and one back, and the tween ends
    // at its start value.
    ValueTo(10.0f, 1.0).SetLoops(2, LoopType::PingPong).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completed;
    });
    const std::pair<double, float> samples[] = {{0.5, 5.0f}, {1.0, 10.0f}, {1.25, 7.5f}, {1.5, 5.0f}};
    double now = 0.0;
    for (auto [at, expected] : samples) {
        Seconds(at - now);
        now = at;
        EXPECT_NEAR(value, expected, 1e-4f) << "at " << at;
    }
    // The step callback fires at the end of a pass, so at 1.5 s only the outward one has been
    // counted.
    EXPECT_EQ(steps, 1);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EndlessPingPongNeverCompletesAndMirrorsTheEase) {
    int completed = 0;
    Tween t = ValueTo(10.0f, 1.0).SetLoops(-1, LoopType::PingPong).SetEase(Ease::InQuad).OnComplete([&] {
        ++completed;
    });
    Seconds(0.5);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    Seconds(3.0);  // 3.5 s: fourth cycle, on the way back, half way
    // Going back retraces the outward path: InQuad at 0.5 is 0.25, which gives 2.5. Easing the
    // return trip afresh from 10 would give 7.5 here.
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completed, 0);
    // An endless tween has no end of its own, so it runs until it is killed.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RestartLoopsBeginEachCycleAtTheStart) {
    int steps = 0;
    ValueTo(10.0f, 1.0).SetLoops(3).OnStepComplete([&] { ++steps; });
    Seconds(1.25);
    // A quarter into the second cycle, counted from 0 again.
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    EXPECT_EQ(steps, 1);
    Seconds(2.0);
    // After the last cycle the value stays at the end and does not jump back to the start.
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(steps, 3);
}

TEST_F(TweenTest, TweensOfTheSameValueRunInTheOrderTheyWereMade) {
    ValueTo(10.0f, 1.0);
    ValueTo(-10.0f, 1.0);
    Seconds(0.5);
    // In the first step the first tween writes 1.25, then the second starts from there; from
    // then on the second writes last each frame.
    EXPECT_NEAR(value, 1.25f + (-10.0f - 1.25f) * 0.5f, 1e-4f);
    // Both tweens finish in this stretch, and the later one has the last word, so the value ends
    // at -10.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, -10.0f);
}

TEST_F(TweenTest, TweenOfADeadTargetStopsSilently) {
    GameObject* go = GameObject::Create("panel");
    int completed = 0;
    Tween t = tween::MoveLocal(go->transform(), Vec3(4, 0, 0), 1.0).OnComplete([&] { ++completed; });
    Seconds(0.5);
    EXPECT_NEAR(go->transform()->localPosition().x, 2.0f, 1e-4f);
    // The tween still refers to the transform. It has to notice that its target is gone and end
    // without writing to it or reporting completion; go must not be used from here on.
    Destroy(go);
    Seconds(1.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillByTargetStopsTheTweensOfAnObjectAndItsComponents) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    int completedA = 0;
    tween::MoveLocal(a->transform(), Vec3(1, 0, 0), 1.0);
    tween::Scale(a->transform(), 2.0f, 1.0).OnComplete([&] { ++completedA; });
    Tween other = tween::MoveLocal(b->transform(), Vec3(1, 0, 0), 1.0);
    Seconds(0.5);
    EXPECT_TRUE(tween::IsTweening(a));
    // With true as the second argument, the killed tweens first jump to their end values and run
    // their completion callbacks. The result is the number of tweens stopped.
    EXPECT_EQ(tween::Kill(a, true), 2);  // by the object: both tweens of its transform
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 1.0f);
    EXPECT_EQ(completedA, 1);
    EXPECT_FALSE(tween::IsTweening(a));
    EXPECT_TRUE(other.IsActive());
    // Without that argument the value stays where the tween had brought it, here at half way.
    EXPECT_EQ(tween::Kill(b->transform()), 1);  // by the component, where it is
    EXPECT_NEAR(b->transform()->localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, TransformHelpersReachTheirEndPlacement) {
    Transform* t = GameObject::Create("pivot")->transform();
    tween::MoveLocal(t, Vec3(0, 1, 0), 0.5);
    tween::Scale(t, Vec3(2, 2, 2), 0.5);
    tween::RotateLocal(t, Vec3(0, 90, 0), 0.5);
    Seconds(0.25);
    EXPECT_NEAR(t->localPosition().y, 0.5f, 1e-4f);
    // Measures the angle between two rotations, since different Euler triples can describe the
    // same one.
    EXPECT_NEAR(math::Angle(t->localRotation(), math::Euler(0, 45, 0)), 0.0f, 0.05f);
    Seconds(0.25);
    EXPECT_NEAR(t->localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(t->localScale().z, 2.0f, 1e-5f);
    EXPECT_NEAR(math::Angle(t->localRotation(), math::Euler(0, 90, 0)), 0.0f, 0.05f);
}

TEST_F(TweenTest, EulerRotationSpinsPastHalfATurn) {
    Transform* t = GameObject::Create("dial")->transform();
    tween::RotateLocal(t, Vec3(0, 0, 270), 1.0, RotateMode::Euler);
    Seconds(0.5);
    // This mode interpolates the angle itself, so half of 270 is 135. The shortest turn from 0 to
    // 270 would pass through -45 instead.
    EXPECT_NEAR(math::Angle(t->localRotation(), math::Euler(0, 0, 135)), 0.0f, 0.05f);
    // Clears the first rotation, which would otherwise go on writing to the same transform.
    tween::KillAll();
    tween::RotateLocal(t, Vec3(0, 0, 270), 1.0);  // shortest: -90 via the other way round
    Seconds(1.0);
    EXPECT_NEAR(math::Angle(t->localRotation(), math::Euler(0, 0, 270)), 0.0f, 0.05f);
}

TEST_F(TweenTest, SequencePlaysInOrderAndTogether) {
    Transform* t = GameObject::Create("card")->transform();
    std::vector<std::string> log;
    Sequence seq;
    // Time line: move and scale together from 0 to 0.5, a pause until 0.75, the callback there,
    // and the second move from 0.75 to 1.25.
    seq.Append(tween::MoveLocal(t, Vec3(1, 0, 0), 0.5))
        .Join(tween::Scale(t, 3.0f, 0.5))
        .AppendInterval(0.25)
        .AppendCallback([&] { log.push_back("mid"); })
        .Append(tween::MoveLocal(t, Vec3(1, 2, 0), 0.5).OnStart([&] { log.push_back("second"); }));
    seq.tween().OnComplete([&] { log.push_back("done"); });
    Seconds(0.25);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
    // The scale goes from 1 to 3, so it passes 2 at half time, alongside the move it was joined
    // to.
    EXPECT_NEAR(t->localScale().x, 2.0f, 1e-4f);
    Seconds(0.375);  // 0.625: inside the interval
    EXPECT_FLOAT_EQ(t->localPosition().x, 1.0f);
    EXPECT_TRUE(log.empty());
    Seconds(0.375);  // 1.0: half way up, starting from where the first move ended
    // Both fall at 0.75, and the order in which they were added decides which comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"mid", "second"}));
    EXPECT_NEAR(t->localPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(t->localPosition().x, 1.0f, 1e-4f);
    Seconds(0.25);
    EXPECT_NEAR(t->localPosition().y, 2.0f, 1e-4f);
    EXPECT_EQ(log.back(), "done");
    // Nothing may remain active, neither the sequence nor the tweens placed in it.
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, PausedTweenWaitsAndSettingsOnAFinishedHandleDoNothing) {
    Tween t = ValueTo(10.0f, 1.0);
    Seconds(0.25);
    t.Pause();
    Seconds(1.0);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    t.Play();
    // The paused second does not count: 0.25 s before the pause and 0.75 s after it make up the
    // full duration.
    Seconds(0.75);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
    // The handle outlives its tween, so these calls must be harmless. Endless looping must not
    // revive the tween, and the new callback must never run.
    t.SetDelay(3).SetLoops(-1).OnComplete([] { FAIL(); });
    Seconds(1.0);
    EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(TweenTest, InterfaceTweensMovePlacementAlphaFillAndColour) {
    GameObject* go = GameObject::Create("popup");
    auto* rect = ui::RectTransform::Of(go);
    auto* image = go->AddComponent<ui::Image>();
    auto* group = go->AddComponent<ui::CanvasGroup>();
    rect->SetAnchoredPosition({0, 0});
    image->fillAmount = 0.0f;
    group->alpha = 1.0f;
    tween::AnchorPos(rect, Vec2(100, -50), 1.0).SetEase(Ease::Spring);
    tween::Fill(image, 1.0f, 1.0);
    tween::Fade(group, 0.0f, 1.0).SetUnscaled();
    tween::Colour(image, Color(1, 0, 0, 1), 1.0);
    Seconds(0.5);
    EXPECT_NEAR(image->fillAmount, 0.5f, 1e-4f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.g, 0.5f, 1e-4f);
    // The spring goes past its target on the way, so the expected position is taken from the ease
    // itself. The tolerance is wider because any error is multiplied by 100.
    EXPECT_NEAR(rect->anchoredPosition().x, 100.0f * EaseValue(Ease::Spring, 0.5f), 1e-2f);
    Time::SetTimeScale(0.0);  // the pause menu: only the real-time fade goes on
    Seconds(0.5);
    // The fill saw no game time and stays at 0.5, while the unscaled fade uses the same half
    // second to reach 0.
    EXPECT_NEAR(image->fillAmount, 0.5f, 1e-4f);
    EXPECT_NEAR(group->alpha, 0.0f, 1e-4f);
    Time::SetTimeScale(1.0);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -50.0f);
    // Finished tweens are no longer tied to the object, so there is nothing left to stop.
    EXPECT_EQ(tween::Kill(go), 0);  // all done
}

}  // namespace
