/*
 * Tests coroutines that a component starts and that the frame loop resumes when their wait is
 * over. Walker's routines append to a log once a wait ends, mostly with the frame number, so a
 * test can compare both the order and the frame of each resumption. Time moves only when a test
 * steps the loop. The scheduler counts live routines per owner, which shows whether stopping,
 * deactivating or destroying really removed them.
 */
#include "../object/ObjectTestSupport.h"

#include "platform/time/Routine.h"
#include "platform/time/Time.h"

using namespace engine;
using namespace enginetest;

namespace {

using RoutineTest = EngineTest;

class Walker : public Component {
  public:
    std::vector<std::string> log;
    bool gate = false;

    Routine Timed(double seconds) {
        // Stands before the first co_await, so this entry shows whether the body has begun to run
        // at all.
        log.push_back("begin");
        co_await WaitForSeconds(seconds);
        log.push_back("scaled " + std::to_string(Time::frameCount()));
    }
    Routine Real(double seconds) {
        co_await WaitForSecondsRealtime(seconds);
        log.push_back("real " + std::to_string(Time::frameCount()));
    }
    Routine Frames() {
        co_await NextFrame();
        log.push_back("frame " + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame();
        log.push_back("end " + std::to_string(Time::frameCount()));
    }
    Routine Gated() {
        // The condition reads the member through this, so a test can open the gate between frames.
        co_await WaitUntil([this] { return gate; });
        log.push_back("gate");
    }
    Routine Child() {
        co_await NextFrame();
        co_await NextFrame();
        log.push_back("child");
    }
    Routine Parent() {
        // The parent stays suspended until the child has finished, and then goes on in the same
        // frame.
        co_await Child();
        log.push_back("parent");
    }
};

Walker* MakeWalker() {
    return GameObject::Create("walker")->AddComponent<Walker>();
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    Walker* w = MakeWalker();
    w->StartRoutine(w->Timed(1.0));
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, GameTimeWaitsStretchWithTheTimeScaleAndRealTimeWaitsDoNot) {
    struct Case {
        double scale;
        int scaledFrame;  // frame in which the 1-second scaled wait ends; 0 = never within 400
    };
    // At 60 steps a second, one game second takes 60 frames at scale 1. At 0.2 it takes 1 / 0.2 =
    // 5 real seconds, or 300 frames, and at 0 it never passes.
    for (const Case c : {Case{1.0, 60}, Case{0.2, 300}, Case{0.0, 0}}) {
        // Starts the frame numbers over for each case; the expected log entries depend on that.
        FrameLoop::Reset();
        Walker* w = MakeWalker();
        Time::SetTimeScale(c.scale);
        // Adding 1/60 sixty times may end a hair below 1. The tiny reduction keeps the wait from
        // slipping into frame 61.
        w->StartRoutine(w->Timed(1.0 - 1e-9));
        w->StartRoutine(w->Real(0.5 - 1e-9));
        for (int i = 0; i < 400; ++i) FrameLoop::Step(1.0 / 60.0);
        std::vector<std::string> expected = {"begin"};
        // Order in the log follows the frames in which each wait ended.
        if (c.scaledFrame && c.scaledFrame < 30)
            expected.push_back("scaled " + std::to_string(c.scaledFrame));
        expected.push_back("real 30");
        if (c.scaledFrame >= 30) expected.push_back("scaled " + std::to_string(c.scaledFrame));
        EXPECT_EQ(w->log, expected) << "time scale " << c.scale;
    }
}

TEST_F(RoutineTest, FrameAndEndOfFrameWaits) {
    Walker* w = MakeWalker();
    Frame();  // frame 1
    w->StartRoutine(w->Frames());
    Frame();
    // Started in frame 1, the routine resumes in frame 2, and the end-of-frame wait is over within
    // that same frame.
    EXPECT_EQ(w->log, (std::vector<std::string>{"frame 2", "end 2"}));
}

TEST_F(RoutineTest, ConditionAndNestedRoutines) {
    Walker* w = MakeWalker();
    w->StartRoutine(w->Gated());
    w->StartRoutine(w->Parent());
    Frame();
    Frame();
    // The child needs two frames for its two waits, and the parent logs in the second. The gated
    // routine is asked as well but stays silent while the gate is shut.
    EXPECT_EQ(w->log, (std::vector<std::string>{"child", "parent"}));
    w->gate = true;
    Frame();
    EXPECT_EQ(w->log.back(), "gate");
    // Routines that ran to their end must leave the scheduler by themselves.
    EXPECT_EQ(RoutineScheduler::Count(w), 0u);
}

TEST_F(RoutineTest, StopOneStopAllAndDeactivationStopRoutines) {
    Walker* w = MakeWalker();
    RoutineHandle one = w->StartRoutine(w->Gated());
    w->StartRoutine(w->Timed(0.1));
    // The handle picks out one routine; the timed one started after it stays, hence the count of 1
    // below.
    w->StopRoutine(one);
    EXPECT_EQ(RoutineScheduler::Count(w), 1u);
    w->StopAllRoutines();
    EXPECT_EQ(RoutineScheduler::Count(w), 0u);

    w->StartRoutine(w->Timed(0.1));
    w->gameObject()->SetActive(false);
    EXPECT_EQ(RoutineScheduler::Count(w), 0u);
    EXPECT_FALSE(w->StartRoutine(w->Timed(0.1)));  // an inactive object starts none
    // Deactivation removed the routine for good, so switching the object on again must not resume
    // it.
    w->gameObject()->SetActive(true);
    for (int i = 0; i < 20; ++i) Frame();
    // Two entries for three calls to Timed: the refused start did not even run the body up to its
    // first wait.
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "begin"}));

    w->StartRoutine(w->Timed(0.1));
    Destroy(w->gameObject());
    Frame();
    // Asked without an owner, since w must not be used once its object has been destroyed.
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

}  // namespace
