/*
 * Runs the animator through whole engine frames and judges it by the height of its bones and the
 * state it reports. The first fixture registers motionless clips and a controller parsed from XML;
 * its tests set parameters, run frames and read the result. The second uses a moving clip to check
 * when a postponed pose reaches the transforms. The last tests need no scene and only parse or
 * load controllers. A state entered by a transition stands at time zero in that frame, so frame
 * counts include one for entering.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "../object/ObjectTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/text/Log.h"
#include "platform/time/Time.h"

using namespace engine;
using namespace enginetest;

namespace {

// An eighth of a second is exact in binary, so four frames make exactly 0.5 s and no rounding
// pushes an event or an exit time into the next frame.
constexpr double kDt = 0.125;

// Each clip puts the body at a height that names it, so the pose tells which state plays.
std::shared_ptr<AnimationClip> Hold(const std::string& name, float height, float length, WrapMode mode) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->wrapMode = mode;
    clip->PositionKey("Body", 0.0f, {0, height, 0});
    // The second key repeats the first: the body stays still, and the clip gets the length that
    // normalised times, exit times and event times are measured against.
    clip->PositionKey("Body", length, {0, height, 0});
    return clip;
}

// With State at 1, Speed picks the way out of Idle: 1 leads to Walk through a half-second blend, 2
// leads to Run with a cut. Fall plays the Idle clip, so height can't tell those two apart and the
// test asks for the state's name. Attack has no condition for leaving, just its exit time of 1,
// the end of its clip.
constexpr const char* kDeer = R"(
<animator name="TestDeer">
  <parameters>
    <float name="Speed"/> <int name="State"/> <bool name="grounded" default="true"/>
    <trigger name="Death"/> <trigger name="End"/>
  </parameters>
  <layer name="Base" default="Idle">
    <state name="Idle" clip="Idle"/>
    <state name="Walk" clip="Walk"/>
    <state name="Run" clip="Run"/>
    <state name="Fall" clip="Idle"/>
    <state name="Attack" clip="Attack"/>
    <state name="Death" clip="Death">
      <event at="0.5" function="OnDeath"/>
    </state>
    <transition from="any" to="Death"><when param="Death"/></transition>
    <transition from="any" to="Attack"><when param="End"/></transition>
    <transition from="any" to="Fall"><when param="grounded" op="ifnot"/></transition>
    <transition from="Idle" to="Walk" duration="0.5">
      <when param="State" op="equals" value="1"/> <when param="Speed" op="less" value="1.5"/>
    </transition>
    <transition from="Idle" to="Run">
      <when param="State" op="equals" value="1"/> <when param="Speed" op="greater" value="1.5"/>
    </transition>
    <transition from="Walk" to="Idle"><when param="State" op="notequal" value="1"/></transition>
    <transition from="Attack" to="Idle" exitTime="1"/>
  </layer>
</animator>)";

// Builds a new deer for each test: the animator sits on the root, and the child must be called
// Body because the clips' keys find their bone by that name.
class AnimatorTest : public EngineTest {
  protected:
    GameObject* deer = nullptr;
    Transform* body = nullptr;
    Animator* anim = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        AnimationClips::Register(Hold("Idle", 1.0f, 1.0f, WrapMode::Loop));
        AnimationClips::Register(Hold("Walk", 2.0f, 1.0f, WrapMode::Loop));
        AnimationClips::Register(Hold("Run", 3.0f, 1.0f, WrapMode::Loop));
        AnimationClips::Register(Hold("Attack", 4.0f, 0.5f, WrapMode::Once));
        AnimationClips::Register(Hold("Death", 5.0f, 1.0f, WrapMode::Once));
        std::string error;
        auto controller = AnimatorController::Parse(kDeer, "TestDeer.xml", &error);
        // A fatal failure here ends SetUp and makes GoogleTest skip the test body, so no test goes
        // on with null pointers.
        ASSERT_TRUE(controller) << error;
        deer = GameObject::Create("deer");
        body = GameObject::Create("Body", deer->transform())->transform();
        anim = deer->AddComponent<Animator>();
        anim->SetController(controller);
    }
    float Height() const { return body->localPosition().y; }
    static void Frames(int n) { FrameLoop::Run(n, kDt); }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPosesItsClip) {
    Frames(1);
    EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("Idle"));
    EXPECT_FLOAT_EQ(Height(), 1.0f);
    EXPECT_TRUE(anim->GetBool("grounded"));  // parameter default from the file
}

// A copy of a deer that has been animated poses its own bones; the original's stay as they were.
TEST_F(AnimatorTest, ACopyPosesItsOwnBones) {
    Frames(1);
    GameObject* copy = Instantiate(*deer);
    Transform* copyBody = copy->transform()->Find("Body");
    ASSERT_TRUE(copyBody);
    auto* copyAnim = copy->GetComponent<Animator>();
    ASSERT_TRUE(copyAnim);
    // With the original switched off and its body set to 0, only the copy's animator could still
    // move that body. The copy takes its own parameters and goes to Run, height 3.
    deer->SetActive(false);
    body->SetLocalPosition(Vec3(0.0f));
    copyAnim->SetInteger("State", 1);
    copyAnim->SetFloat("Speed", 2.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(copyBody->localPosition().y, 3.0f);
    EXPECT_FLOAT_EQ(Height(), 0.0f);
}

TEST_F(AnimatorTest, IntAndFloatConditionsPickTheState) {
    anim->SetInteger(Animator::StringToHash("State"), 1);
    anim->SetFloat("Speed", 2.0f);
    Frames(1);
    EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("Run"));
    EXPECT_FLOAT_EQ(Height(), 3.0f);
}

TEST_F(AnimatorTest, CrossFadeBlendsOverItsDurationThenSettles) {
    anim->SetInteger("State", 1);
    anim->SetFloat("Speed", 1.0f);
    Frames(1);  // the transition starts
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_TRUE(anim->GetNextStateInfo()->IsName("Walk"));
    Frames(2);  // 0.25 of 0.5 s
    // The blend counts from the frame that started it: two more frames are half of its duration,
    // so the height lies midway between Idle at 1 and Walk at 2. The next two frames complete it.
    EXPECT_NEAR(Height(), 1.5f, 1e-4f);
    Frames(2);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("Walk"));
    anim->SetInteger("State", 0);  // notequal 1: back, with a cut
    Frames(1);
    EXPECT_FLOAT_EQ(Height(), 1.0f);
}

TEST_F(AnimatorTest, TriggerFiresOnceAndIsUsedUp) {
    anim->SetTrigger("End");
    // A waiting trigger reads as true through GetBool, and the transition that takes it clears it.
    // If it stayed set, the transition from any state could start Attack again.
    EXPECT_TRUE(anim->GetBool("End"));
    Frames(1);
    EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("Attack"));
    EXPECT_FALSE(anim->GetBool("End"));
    // Attack leaves by exit time after its 0.5 s, and is not entered again.
    Frames(3);
    // Three frames after entry Attack is at 0.375 s; the fourth brings it to 0.5 s, normalised
    // time 1, where the exit time lets it go.
    EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("Attack")) << "just short of the exit time";
    Frames(1);
    EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("Idle"));
    Frames(4);
    EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimatorTest, BoolAnyStateTransitionDoesNotReenterItself) {
    anim->SetBool("grounded", false);
    Frames(1);
    EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("Fall"));
    Frames(4);
    // Still the same pass of Fall: entering it again each frame would keep the time at zero.
    EXPECT_NEAR(anim->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-4f);
}

// Counts how often an animation event reaches its object. The event's function is matched as a
// string with the name given to ops.Add, so that name must equal the one in kDeer.
class Carcass : public Component {
  public:
    int deaths = 0;
    void OnDeath() { ++deaths; }
    static void RegisterOperations(OperationTable& ops) { ops.Add("OnDeath", &Carcass::OnDeath); }
};

TEST_F(AnimatorTest, AnimationEventCallsTheNamedOperationOnTheObject) {
    auto* carcass = deer->AddComponent<Carcass>();
    anim->SetTrigger("Death");
    Frames(1);  // enters Death
    Frames(3);  // 0.375 s into it
    EXPECT_EQ(carcass->deaths, 0);
    Frames(1);  // 0.5
    EXPECT_EQ(carcass->deaths, 1);
    Frames(20);
    EXPECT_EQ(carcass->deaths, 1);
    EXPECT_FLOAT_EQ(Height(), 5.0f);
}

TEST_F(AnimatorTest, AnimationEventReachesAChildWhenTheObjectDoesNotAnswer) {
    // The counter sits on the child while the root has no OnDeath yet, so the event goes down to
    // the child. Five frames are one to enter Death and four to reach its event at 0.5.
    auto* onModel = body->gameObject()->AddComponent<Carcass>();
    anim->SetTrigger("Death");
    Frames(5);
    EXPECT_EQ(onModel->deaths, 1);
    // With an answer on the object itself the child is left alone.
    auto* onRoot = deer->AddComponent<Carcass>();
    // Playing Death again rewinds it, so the event fires a second time, now with a counter on both
    // objects.
    anim->Play("Death");
    Frames(5);
    EXPECT_EQ(onRoot->deaths, 1);
    EXPECT_EQ(onModel->deaths, 1);
}

TEST_F(AnimatorTest, PlayAtANormalisedTimeAndHoldIt) {
    auto clip = std::make_shared<AnimationClip>("Scroll");
    clip->PositionKey("Body", 0.0f, {0, 0, 0});
    clip->PositionKey("Body", 2.0f, {0, 10, 0});
    AnimationClips::Register(clip);
    std::string error;
    auto cell = AnimatorController::Parse(
        R"(<animator name="Cell"><layer><state name="scroll" clip="Scroll"/></layer></animator>)", "Cell.xml",
        &error);
    ASSERT_TRUE(cell) << error;
    anim->SetController(cell);
    // Normalised 0.3 of the two-second clip is 0.6 s, and the body rises 5 a second, so it stands
    // at 3. Speed 0 holds it there through all ten frames.
    anim->speed = 0.0f;
    ASSERT_TRUE(anim->Play("scroll", -1, 0.3f));
    Frames(10);
    EXPECT_NEAR(Height(), 3.0f, 1e-4f);
    EXPECT_NEAR(anim->GetCurrentStateInfo().normalizedTime, 0.3f, 1e-5f);
    EXPECT_FALSE(anim->Play("nothing"));
}

TEST_F(AnimatorTest, DisabledOrPausedAnimatorStandsStill) {
    anim->SetTrigger("Death");
    Frames(1);
    anim->SetEnabled(false);
    // Eight frames are a full second, the whole length of Death, so an animator that kept running
    // would show it clearly in the time.
    Frames(8);
    EXPECT_NEAR(anim->GetCurrentStateInfo().normalizedTime, 0.0f, 1e-5f);
    anim->SetEnabled(true);
    Time::SetTimeScale(0.0);
    Frames(8);
    EXPECT_NEAR(anim->GetCurrentStateInfo().normalizedTime, 0.0f, 1e-5f);
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    Frames(2);
    EXPECT_NEAR(anim->GetCurrentStateInfo().normalizedTime, 0.25f, 1e-5f);
    Time::SetTimeScale(1.0);
    anim->updateMode = AnimatorUpdateMode::Normal;
    anim->speed = 0.5f;
    // Half speed turns the 0.25 s of these two frames into 0.125, on top of the 0.25 already
    // reached. Normal mode follows the time scale, which therefore had to go back to 1 first.
    Frames(2);
    EXPECT_NEAR(anim->GetCurrentStateInfo().normalizedTime, 0.375f, 1e-5f);
}

TEST_F(AnimatorTest, DampedFloatApproachesItsTarget) {
    float last = 0.0f;
    for (int i = 0; i < 5; ++i) {
        // No frame runs in this loop: the damped call itself moves the value part of the way, so
        // it has to be repeated to get near the target.
        anim->SetFloat("Speed", 6.0f, 2.0f, 0.1f);
        EXPECT_GT(anim->GetFloat("Speed"), last);
        last = anim->GetFloat("Speed");
    }
    EXPECT_LT(last, 6.0f);
}

TEST_F(AnimatorTest, UnknownParameterIsReportedOnceAndIgnored) {
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    anim->SetBool("jump", true);
    anim->SetBool("jump", true);
    // The sink holds a reference to a local vector, so it is taken out before the checks: a
    // failing ASSERT returns at once and would leave the sink pointing at a dead vector.
    Log::SetSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'jump'"), std::string::npos) << lines[0];
    EXPECT_FALSE(anim->GetBool("jump"));
}

TEST_F(AnimatorTest, StatesShareAControllerThroughAClipPrefix) {
    AnimationClips::Register(Hold("Bear.Idle", 7.0f, 1.0f, WrapMode::Loop));
    GameObject* bear = GameObject::Create("bear");
    Transform* bearBody = GameObject::Create("Body", bear->transform())->transform();
    auto* a = bear->AddComponent<Animator>();
    // The prefix goes in front of the state's clip name, so Idle looks up Bear.Idle here, while
    // the deer on the same controller object still finds Idle.
    a->clipPrefix = "Bear.";
    a->SetController(anim->controller());
    Frames(1);
    EXPECT_FLOAT_EQ(bearBody->localPosition().y, 7.0f);
    EXPECT_FLOAT_EQ(Height(), 1.0f);  // the deer keeps the unprefixed clip
}

// An animator that places the same bones frame after frame leaves the pose owed until somebody
// reads or writes one of them: whatever looks, and whenever, sees the pose that writing it every
// frame would have left. "ramp" lifts the body one metre a second and the head (10 m above it)
// with it; "still" places only the body.
class OwedPoseTest : public EngineTest {
  public:
    // Public because the readers below reach these through an OwedPoseTest reference, and a
    // derived test class may not use its base's protected members that way.
    GameObject* deer = nullptr;
    Transform* body = nullptr;
    Transform* head = nullptr;
    Transform* tip = nullptr;  // below the head, not animated
    Animator* anim = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        auto ramp = std::make_shared<AnimationClip>("OwedRamp");
        // The ramp lasts 4 s, or 32 frames, and the tests stay below that, so it never wraps and
        // the body's height equals the time t played. The head is a child of the body, so its
        // world height is its own 10 + t plus the body's t, which makes 10 + 2t.
        ramp->wrapMode = WrapMode::Loop;
        ramp->PositionKey("Body", 0.0f, {0, 0, 0});
        ramp->PositionKey("Body", 4.0f, {0, 4, 0});
        ramp->PositionKey("Body/Head", 0.0f, {0, 10, 0});
        ramp->PositionKey("Body/Head", 4.0f, {0, 14, 0});
        AnimationClips::Register(ramp);
        AnimationClips::Register(Hold("OwedStill", -1.0f, 1.0f, WrapMode::Loop));
        std::string error;
        auto controller = AnimatorController::Parse(R"(
<animator name="Owed">
  <parameters><trigger name="Stop"/></parameters>
  <layer default="ramp">
    <state name="ramp" clip="OwedRamp"/> <state name="still" clip="OwedStill"/>
    <transition from="ramp" to="still"><when param="Stop"/></transition>
  </layer>
</animator>)",
                                                    "Owed.xml", &error);
        ASSERT_TRUE(controller) << error;
        deer = GameObject::Create("deer");
        body = GameObject::Create("Body", deer->transform())->transform();
        head = GameObject::Create("Head", body)->transform();
        tip = GameObject::Create("Tip", head)->transform();
        anim = deer->AddComponent<Animator>();
        anim->SetController(controller);
    }
    static void Frames(int n) { FrameLoop::Run(n, kDt); }
};

TEST_F(OwedPoseTest, EveryReaderSeesTheCurrentPose) {
    struct Case {
        const char* reader;
        std::function<float(OwedPoseTest&)> read;
        float offset;  // metres above the ramp's height t, read where the body is at t
        float times;   // how many times t
    };
    const Case cases[] = {
        {"local position of a bone", [](OwedPoseTest& f) { return f.body->localPosition().y; }, 0.0f, 1.0f},
        {"world position of a bone below a bone", [](OwedPoseTest& f) { return f.head->position().y; }, 10.0f,
         2.0f},
        {"world position below the bones", [](OwedPoseTest& f) { return f.tip->position().y; }, 10.0f, 2.0f},
        {"world matrix of a bone", [](OwedPoseTest& f) { return f.body->localToWorldMatrix()[3].y; }, 0.0f,
         1.0f},
    };
    Frames(1);  // the first pose is written: nothing was placed before it
    int frames = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        // Fresh frames are needed for each row, because the row before it settled the debt by
        // reading. The four rows are read at t = 0.5, 0.875, 1.25 and 1.625.
        Frames(3);
        frames += 3;
        EXPECT_TRUE(body->owed() && head->owed());
        // Unlike a state entered by a transition, the default state already advances in its first
        // frame, so t is simply the frame count times kDt.
        const float t = static_cast<float>(frames * kDt);
        EXPECT_NEAR(c.read(*this), c.offset + c.times * t, 1e-4f);
        // One read writes the whole pose, not just the bone asked for: the first row reads the
        // body alone, and the head's debt is gone too.
        EXPECT_FALSE(body->owed() || head->owed());
    }
}

TEST_F(OwedPoseTest, AWriteAfterTheAnimationHasTheLastWord) {
    Frames(3);
    // The write first brings in the owed pose and then puts -7 over it; a debt left standing would
    // replace -7 with 0.375 at the next read. The animator plays on, so the next frame places the
    // body again.
    body->SetLocalPosition({0, -7, 0});
    EXPECT_FLOAT_EQ(body->localPosition().y, -7.0f);
    EXPECT_NEAR(head->localPosition().y, 10.375f, 1e-4f);  // the rest of the pose came first
    Frames(1);
    EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-4f);
}

// The bones that the next pose leaves alone keep the owed one, as they would have kept a written
// one: the pose of the last frame before the change, not an earlier or a later one.
TEST_F(OwedPoseTest, ABoneTheNextStateLeavesAloneKeepsTheLastPose) {
    Frames(3);
    anim->SetTrigger("Stop");
    // The first of these frames changes to still, whose clip has no key for the head. The ramp had
    // reached 0.375 s, so the head stays at 10.375 while the body drops to -1.
    Frames(2);
    EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("still"));
    EXPECT_FLOAT_EQ(body->localPosition().y, -1.0f);
    EXPECT_NEAR(head->localPosition().y, 10.375f, 1e-4f);
}

TEST_F(OwedPoseTest, DisablingCopyingOrDestroyingTheAnimatorLeavesTheLastPose) {
    Frames(3);
    anim->SetEnabled(false);
    // This check comes before a position is read, since reading would clear the debt by itself and
    // hide whether disabling did.
    EXPECT_FALSE(body->owed());
    Frames(2);
    EXPECT_NEAR(body->localPosition().y, 0.375f, 1e-4f);

    anim->SetEnabled(true);
    // The two disabled frames don't count: 0.375 s plus three frames make 0.75, where counting
    // them would give 1.
    Frames(3);  // 0.75 s
    GameObject* copy = Instantiate(*deer);
    EXPECT_NEAR(copy->transform()->Find("Body/Head")->localPosition().y, 10.75f, 1e-4f);

    Destroy(anim);
    Frames(1);  // it still plays this frame (0.875 s) and goes at its end, owing that pose
    EXPECT_FALSE(deer->GetComponent<Animator>());
    EXPECT_NEAR(tip->position().y, 10.0f + 2.0f * 0.875f, 1e-4f);
}

// A hit zone on a bone is where the pose puts it when a ray looks for it, though nothing read the
// bone before: the query places the zone, and placing it has the pose written.
TEST_F(OwedPoseTest, ARayFindsAZoneOnABoneWhereTheCurrentPosePutsIt) {
    auto* zone = head->gameObject()->AddComponent<BoxCollider>();
    // With the head at its middle the box spans heights 10.9 to 11.1, so the ray at 11 hits, while
    // the one at 10.75, the head's height a frame ago, passes below.
    zone->size = Vec3(0.2f);
    zone->isStatic = false;
    Frames(4);  // 0.5 s: the head 11 m up, a quarter metre above where it stood a frame ago
    // This must hold before the rays are cast: with a head already written, the test would pass
    // without the query bringing the pose up to date.
    ASSERT_TRUE(head->owed());
    const auto hits = [](float y) {
        RaycastHit hit;
        return Physics::Raycast({-5, y, 0}, {1, 0, 0}, hit, 10.0f) ? hit.collider.get() : nullptr;
    };
    EXPECT_EQ(hits(11.0f), zone);
    EXPECT_EQ(hits(10.75f), nullptr);
}

TEST(AnimatorControllerTest, BadFilesAreRejectedWithAMessageNamingTheProblem) {
    struct Case {
        const char* xml;
        const char* expected;
    };
    const Case cases[] = {
        {"<animator name='a'><layer><state name='A'/>", "not well-formed"},
        {"<graph/>", "root element"},
        {"<animator name='a'/>", "no <layer>"},
        {"<animator name='a'><layer/></animator>", "has no states"},
        {"<animator name='a'><layer default='B'><state name='A'/></layer></animator>", "default state 'B'"},
        {"<animator name='a'><layer><state name='A' speed='fast'/></layer></animator>", "speed=\"fast\""},
        {"<animator name='a'><layer><state name='A'/><transition from='A' to='C' "
         "exitTime='1'/></layer></animator>",
         "unknown state 'C'"},
        {"<animator name='a'><layer><state name='A'/><transition from='any' to='A'><when "
         "param='X'/></transition>"
         "</layer></animator>",
         "unknown parameter 'X'"},
        {"<animator name='a'><layer><state name='A'/><state name='B'/><transition from='A' to='B'/></layer>"
         "</animator>",
         "needs a condition or an exitTime"},
        {"<animator name='a'><parameters><trigger name='T'/></parameters><layer><state name='A'/>"
         "<transition from='any' to='A'><when param='T' op='ifnot'/></transition></layer></animator>",
         "trigger 'T'"},
        {"<animator name='a'><parameters><float name='F'/></parameters><layer><state name='A'/>"
         "<transition from='any' to='A'><when param='F' op='equals' "
         "value='1'/></transition></layer></animator>",
         "greater or less"},
        {"<animator name='a'><parameters><blob name='F'/></parameters><layer><state "
         "name='A'/></layer></animator>",
         "unknown kind <blob>"},
        {"<animator name='a'><layer><state name='A'><event at='2' function='F'/></state></layer></animator>",
         "outside the state"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(AnimatorController::Parse(c.xml, "bad.xml", &error), nullptr) << c.xml;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.rfind("bad.xml:1: ", 0), 0u) << error;
    }
    // Messages give the line of the element at fault, not a byte offset.
    const std::pair<const char*, const char*> lined[] = {
        {"<animator name='a'>\n<layer>\n<state name='A'/>\n<transition from='A' to='C' exitTime='1'/>\n"
         "</layer></animator>",
         "bad.xml:4: transition A -> C: unknown state 'C'"},
        {"<animator name='a'>\n<layer>\n<<<broken\n</layer></animator>",
         "bad.xml:3: document: not well-formed"},
    };
    for (const auto& [xml, expected] : lined) {
        std::string error;
        EXPECT_EQ(AnimatorController::Parse(xml, "bad.xml", &error), nullptr);
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
}

TEST(AnimatorControllerTest, EveryControllerInContentLoads) {
    const std::filesystem::path dir = std::filesystem::path(STAGMIRE_CONTENT_DIR) / "animators";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".xml") continue;
        std::string error;
        auto c = AnimatorController::Load(entry.path().string(), &error);
        ASSERT_TRUE(c) << error;
        EXPECT_EQ(c->name + ".xml", entry.path().filename().string())
            << "file name and controller name differ";
        ++count;
    }
    // Without a lower limit the loop would also pass on a folder that holds no controllers at all.
    EXPECT_GE(count, 5);
    ASSERT_TRUE(AnimatorControllers::Find("Animal"));
    const AnimatorLayer& base = AnimatorControllers::Find("Animal")->layers.at(0);
    for (const char* state : {"Idle", "Walk", "Run", "Attack", "Death"})
        EXPECT_GE(base.FindState(state), 0) << state;
    EXPECT_EQ(AnimatorControllers::Find("../Animal"), nullptr);
}

}  // namespace
