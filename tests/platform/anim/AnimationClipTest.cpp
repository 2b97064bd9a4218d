/*
 * Tests keyframe animation from single tracks up to a playing rig. The first tests treat clips as
 * plain calculations: sampling tracks, mapping play time, collecting events and blending poses.
 * The player tests then step the frame loop by 0.125 s and read the poses of a small rig whose
 * object names match the clip's paths. That step is exact in binary, so frames can land precisely
 * on clip ends and event times. The last test sends float tracks to setters registered by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../object/ObjectTestSupport.h"
#include "platform/anim/Animated.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/math/MathUtil.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"

using namespace engine;
using namespace enginetest;

namespace {

// A one-second clip with easy numbers: at clip time t the arm is at x = 2t and the hand has turned
// 90t degrees about y. No length is set, so the last key gives it.
std::shared_ptr<AnimationClip> Swing(const char* name, WrapMode mode) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->wrapMode = mode;
    clip->PositionKey("Arm", 0.0f, {0, 0, 0});
    clip->PositionKey("Arm", 1.0f, {2, 0, 0});
    clip->RotationKeyEuler("Arm/Hand", 0.0f, {0, 0, 0});
    clip->RotationKeyEuler("Arm/Hand", 1.0f, {0, 90, 0});
    return clip;
}

// Between keys the value runs straight from one neighbour to the next: 1.5 s is halfway from x = 1
// to x = 4 and gives 2.5. Before the first key and after the last, the end values hold.
TEST(AnimationClipTest, TracksInterpolateAndHoldTheirEnds) {
    AnimationClip clip("c");
    clip.PositionKey("", 0.0f, {0, 0, 0});
    clip.PositionKey("", 2.0f, {4, 0, 0});
    clip.PositionKey("", 1.0f, {1, 0, 0});  // out of order: kept sorted
    const TransformTrack* t = clip.FindTrack("");
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->SamplePosition(0.5f)->x, 0.5f, 1e-5f);
    EXPECT_NEAR(t->SamplePosition(1.5f)->x, 2.5f, 1e-5f);
    EXPECT_NEAR(t->SamplePosition(-1.0f)->x, 0.0f, 1e-5f);
    EXPECT_NEAR(t->SamplePosition(9.0f)->x, 4.0f, 1e-5f);
    EXPECT_FALSE(t->SampleRotation(0.5f).has_value());  // no keys: leaves rotation alone
    EXPECT_FLOAT_EQ(clip.Length(), 2.0f);

    // Track returns the same track that t points to, so the change shows through t. Step keeps the
    // value of the key at 1 s until the one at 2 s is reached.
    clip.Track("").interpolation = KeyInterpolation::Step;
    EXPECT_NEAR(t->SamplePosition(1.9f)->x, 1.0f, 1e-5f);
    // The smooth curve meets the straight line at the midpoint, so 0.5 s still gives 0.5. It
    // starts more slowly, which is why the value at 0.1 s must be below 0.1.
    clip.Track("").interpolation = KeyInterpolation::Smooth;
    EXPECT_NEAR(t->SamplePosition(0.5f)->x, 0.5f, 1e-5f);
    EXPECT_LT(t->SamplePosition(0.1f)->x, 0.1f);
}

// The clip has no keys, so its length is set by hand. PingPong runs back after each pass: with a
// length of 2, time 3.0 is one second into the way back and gives 1.0, while 4.5 is 0.5 into the
// next forward pass. Loop takes 4.5 to 0.5 by dropping two whole passes.
TEST(AnimationClipTest, WrapModesMapPlayTime) {
    AnimationClip clip("c");
    clip.length = 2.0f;
    struct Case {
        WrapMode mode;
        double at;
        float expected;
    };
    const Case cases[] = {
        {WrapMode::Once, 3.0, 2.0f},     {WrapMode::ClampForever, 3.0, 2.0f}, {WrapMode::Loop, 3.0, 1.0f},
        {WrapMode::Loop, 4.5, 0.5f},     {WrapMode::PingPong, 3.0, 1.0f},     {WrapMode::PingPong, 2.5, 1.5f},
        {WrapMode::PingPong, 4.5, 0.5f},
    };
    for (const auto& c : cases) {
        clip.wrapMode = c.mode;
        EXPECT_NEAR(clip.WrapTime(c.at), c.expected, 1e-5f) << static_cast<int>(c.mode) << " at " << c.at;
    }
}

TEST(AnimationClipTest, EventsFireOncePerPassIncludingLoopsAndTheStart) {
    AnimationClip clip("c");
    clip.length = 1.0f;
    clip.AddEvent(0.0f, "Begin");
    clip.AddEvent(0.5f, "Step");
    std::vector<AnimationEvent> out;
    // Starting just below zero brings the event at time 0 into the span.
    CollectClipEvents(clip, WrapMode::Loop, -1e-9, 0.25, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].function, "Begin");
    out.clear();
    // On the running clock the five events fall at 0.5, 1.0, 1.5, 2.0 and 2.5 s.
    CollectClipEvents(clip, WrapMode::Loop, 0.25, 2.6, out);  // Step, Begin, Step, Begin, Step
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].function, "Step");
    EXPECT_EQ(out[1].function, "Begin");
    out.clear();
    // Once makes no second pass, so only Step is left after 0.25 s however far the span reaches.
    CollectClipEvents(clip, WrapMode::Once, 0.25, 5.0, out);
    EXPECT_EQ(out.size(), 1u);
    out.clear();
    // A span of no length gives nothing, even with an event exactly on it.
    CollectClipEvents(clip, WrapMode::Once, 0.5, 0.5, out);
    EXPECT_TRUE(out.empty());
}

TEST(AnimationClipTest, BlendMixesChannelsAndKeepsOneSidedOnes) {
    Pose a{{BonePose{"x", Vec3(0), std::nullopt, std::nullopt}}, {PropertyValue{"", "alpha", 0.0f}}};
    Pose b{
        {BonePose{"x", Vec3(2, 0, 0), math::Euler(0, 90, 0), std::nullopt}, BonePose{"y", Vec3(1), {}, {}}},
        {PropertyValue{"", "alpha", 1.0f}}};
    // The weight counts towards b: x goes a quarter of the way from 0 to 2 and gives 0.5. The
    // rotation of x and the whole bone y exist only in b and are still kept, since a missing
    // channel means no opinion and not zero.
    Pose m = BlendPoses(a, b, 0.25f);
    ASSERT_EQ(m.bones.size(), 2u);
    EXPECT_NEAR(m.bones[0].position->x, 0.5f, 1e-5f);
    EXPECT_TRUE(m.bones[0].rotation.has_value());
    EXPECT_NEAR(m.properties[0].value, 0.25f, 1e-5f);
}

// The names below the root must spell the paths in Swing, "Arm" and "Arm/Hand", or the clip would
// find nothing to move.
class ClipPlayerTest : public EngineTest {
  protected:
    GameObject* rig = nullptr;
    Transform* arm = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        rig = GameObject::Create("rifle");
        arm = GameObject::Create("Arm", rig->transform())->transform();
        GameObject::Create("Hand", arm);
    }
};

TEST_F(ClipPlayerTest, PlaysByNameWithItsOwnSpeedAndStopsAtTheEnd) {
    auto* player = rig->AddComponent<ClipPlayer>();
    // Without this the first clip added would start by itself, and the check that nothing is
    // playing would fail.
    player->playAutomatically = false;
    player->AddClip(Swing("fire", WrapMode::Once));
    player->AddClip(Swing("idle", WrapMode::Loop));
    ASSERT_NE(player->State("fire"), nullptr);
    // Speed belongs to the clip's own state. Three frames take fire to 0.75 s and x = 1.5, and the
    // fourth reaches 1.0 s and ends it; idle later still runs at normal speed.
    player->State("fire")->speed = 2.0f;
    EXPECT_FLOAT_EQ(player->State("fire")->length(), 1.0f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->Play("reload"));  // unknown: nothing changes

    ASSERT_TRUE(player->Play("fire"));
    FrameLoop::Run(3, 0.125);  // 0.375 s at double speed
    EXPECT_NEAR(arm->localPosition().x, 1.5f, 1e-4f);
    EXPECT_TRUE(player->IsPlaying("fire"));
    FrameLoop::Run(1, 0.125);  // exactly the end
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(arm->localPosition().x, 2.0f, 1e-4f);  // the last pose stays
    EXPECT_NEAR(math::Angle(arm->Find("Hand")->localRotation(), math::Euler(0, 90, 0)), 0.0f, 0.05f);

    player->Play("idle");
    FrameLoop::Run(10, 0.125);
    EXPECT_TRUE(player->IsPlaying("idle"));
    EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-4f);  // 1.25 s into a 1 s loop
    // Stopping leaves the rig in the pose it had reached and does not return it to the start.
    player->Stop();
    FrameLoop::Run(2, 0.125);
    EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-4f);
}

// Play is never called: the first clip added serves as the default and starts by itself. Switching
// the object off stops it, and switching it on starts it again from time 0, so x is 0 during the
// pause and 1.0 after four more frames, 0.5 s into the clip.
TEST_F(ClipPlayerTest, DefaultClipPlaysAtTheStartAndOnReenableButNotWhilePaused) {
    auto* player = rig->AddComponent<ClipPlayer>();
    player->AddClip(Swing("ready", WrapMode::Once));
    FrameLoop::Run(1, 0.125);
    EXPECT_TRUE(player->IsPlaying("ready"));
    EXPECT_NEAR(arm->localPosition().x, 0.25f, 1e-4f);
    rig->SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    rig->SetActive(true);
    EXPECT_TRUE(player->IsPlaying("ready"));
    Time::SetTimeScale(0.0);
    FrameLoop::Run(4, 0.125);
    EXPECT_NEAR(arm->localPosition().x, 0.0f, 1e-4f);  // restarted, and held by the pause
    Time::SetTimeScale(1.0);
    FrameLoop::Run(4, 0.125);
    EXPECT_NEAR(arm->localPosition().x, 1.0f, 1e-4f);
}

// The player remembers where it found each bone, and looks again for one that is not there: a
// hand added after the first pose, and a hand destroyed and made anew under the same name, are
// both posed from the next frame on.
TEST_F(ClipPlayerTest, ABoneMissingOrReplacedIsFoundAgain) {
    // Removes the hand made in SetUp and lets a frame pass before the player exists, so its first
    // poses find no hand.
    Destroy(arm->Find("Hand")->gameObject());
    FrameLoop::Run(1, 0.125);
    auto* player = rig->AddComponent<ClipPlayer>();
    player->AddClip(Swing("wave", WrapMode::Loop));
    FrameLoop::Run(2, 0.125);  // the arm moves; its hand is missing
    EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-4f);

    Transform* hand = GameObject::Create("Hand", arm)->transform();
    FrameLoop::Run(1, 0.125);  // 0.375 s: a third of the way to 90 degrees
    EXPECT_NEAR(math::Angle(hand->localRotation(), math::Euler(0, 33.75f, 0)), 0.0f, 0.05f);

    // The frame between removing the hand and making it anew takes the clip to 0.5 s with no hand
    // to pose. The next one reaches 0.625 s, and 0.625 of 90 degrees is 56.25.
    Destroy(hand->gameObject());
    FrameLoop::Run(1, 0.125);
    Transform* again = GameObject::Create("Hand", arm)->transform();
    FrameLoop::Run(1, 0.125);  // 0.625 s
    EXPECT_NEAR(math::Angle(again->localRotation(), math::Euler(0, 56.25f, 0)), 0.0f, 0.05f);
}

// A bone's path is kept once: equal texts give the same path, wherever they were made.
TEST(AnimationClipTest, BonePathsAreEqualExactlyWhenTheirTextsAre) {
    const std::string text = "Body/Neck";
    // The view behind c stops after four characters in the middle of text, with no terminator
    // there, so the path must go by the view's length to equal "Body".
    const BonePath a("Body/Neck"), b(text), c(std::string_view(text).substr(0, 4));
    EXPECT_TRUE(a == b);
    EXPECT_EQ(&a.str(), &b.str());
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(c == "Body");
    EXPECT_TRUE(BonePath().empty());
    EXPECT_TRUE(BonePath("") == BonePath());
    AnimationClip clip;
    clip.PositionKey(text, 0.0f, Vec3(1));
    EXPECT_TRUE(clip.SamplePose(0.0f).bones.at(0).path == a);
}

// A component for clip events to call. Registering the operation ties the text "Step" in the clip
// to the method, so the player needs no knowledge of this type.
class Counter : public Component {
  public:
    int steps = 0;
    void Step() { ++steps; }
    static void RegisterOperations(OperationTable& ops) { ops.Add("Step", &Counter::Step); }
};

// An event on a frame boundary belongs to the frame that arrives there and does not fire again in
// the frame that leaves it. The count is therefore 1 at 0.5 s and 2 at 1.5 s, in the second pass
// of the loop.
TEST_F(ClipPlayerTest, ClipEventsCallTheNamedOperation) {
    auto clip = Swing("walk", WrapMode::Loop);
    clip->AddEvent(0.5f, "Step");
    auto* counter = rig->AddComponent<Counter>();
    auto* player = rig->AddComponent<ClipPlayer>();
    player->AddClip(clip);
    player->Play("walk");
    FrameLoop::Run(3, 0.125);
    EXPECT_EQ(counter->steps, 0);  // 0.375 s
    FrameLoop::Run(1, 0.125);
    EXPECT_EQ(counter->steps, 1);  // exactly at 0.5
    FrameLoop::Run(8, 0.125);
    EXPECT_EQ(counter->steps, 2);  // 1.5 s
}

TEST(AnimatedPropertiesTest, FloatTracksReachRegisteredSetters) {
    // This test has no fixture, so it resets the frame loop itself, here and at the end.
    FrameLoop::Reset();
    // The setter writes its value into the object's name, which makes the call visible: 0.25
    // becomes "25". The returned bool tells Set whether the property could be applied.
    AnimatedProperties::Register("testAlpha", [](GameObject& go, float v) {
        go.name = std::to_string(static_cast<int>(v * 100));
        return true;
    });
    AnimationClip clip("fade");
    clip.FloatKey("Overlay", "testAlpha", 0.0f, 0.0f);
    clip.FloatKey("Overlay", "testAlpha", 1.0f, 1.0f);
    GameObject* root = GameObject::Create("fader");
    GameObject* overlay = GameObject::Create("Overlay", root->transform());
    // Samples the clip directly, without a player or a frame; the track's path leads from the
    // given root to the child "Overlay".
    clip.Sample(*root->transform(), 0.25f);
    EXPECT_EQ(overlay->name, "25");
    EXPECT_FALSE(AnimatedProperties::Set(*overlay, "noSuchProperty", 1.0f));
    // The interface's own properties are there without registering anything.
    auto* group = overlay->AddComponent<ui::CanvasGroup>();
    EXPECT_TRUE(AnimatedProperties::Set(*overlay, "alpha", 0.25f));
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    // The name alone is not enough: Set also returns false if the object lacks the component that
    // the property acts on.
    EXPECT_FALSE(AnimatedProperties::Set(*overlay, "fill", 0.5f));  // no image to fill
    FrameLoop::Reset();
}

}  // namespace
