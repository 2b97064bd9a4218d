// The SDK clock and the frame loop's wait for SDK jobs that fell due.
#include "platform/sdk/SdkClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/app/MainThreadDispatcher.h"
#include "platform/sdk/SdkWorker.h"
#include "platform/text/Log.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

class SdkClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameLoop::Reset();
        MainThreadDispatcher::Main().Clear();
        SdkClock::Reset();
        SdkClock::SetStepped(true);
    }
    void TearDown() override {
        FrameLoop::Reset();
        SdkClock::Reset();
        Log::SetSink({});
    }
};

TEST_F(SdkClockTest, WorkADueJobPostsIsDrainedInTheFrameItFellDue) {
    // 100 ms at 1/60 s frames is due in the sixth frame, whatever the worker thread's timing.
    for (int run = 0; run < 20; ++run) {
        SdkWorker worker("test");
        std::atomic<int64_t> drainedIn{-1};
        const int64_t start = Time::frameCount();
        worker.Post(
            [&] { MainThreadDispatcher::Main().Post([&] { drainedIn = Time::frameCount() - start; }); },
            std::chrono::milliseconds(100));
        FrameLoop::Run(5, 1.0 / 60.0);
        EXPECT_EQ(drainedIn, -1);
        FrameLoop::Run(1, 1.0 / 60.0);
        EXPECT_EQ(drainedIn, 6);
    }
}

TEST_F(SdkClockTest, ASteppedClockMovesOnlyWhenAdvanced) {
    const int64_t t0 = SdkClock::NowMicros();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(SdkClock::NowMicros(), t0);
    FrameLoop::Run(3, 0.5);
    EXPECT_EQ(SdkClock::NowMicros(), t0 + 1'500'000);
    SdkClock::SetStepped(false);  // the steady clock carries on from there
    EXPECT_GE(SdkClock::NowMicros(), t0 + 1'500'000);
}

TEST_F(SdkClockTest, AJobThatOverrunsTheWaitIsLoggedAndTheFrameGoesOn) {
    std::string warning;
    Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Warning) warning = std::string(text);
    });
    SdkWorker worker("slow sdk");
    worker.Post([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    // False: it gave up before the job ended (a wait to the end would have seen it done).
    EXPECT_FALSE(SdkWorker::WaitForDueJobs(std::chrono::milliseconds(50)));
    EXPECT_NE(warning.find("slow sdk"), std::string::npos) << warning;
    EXPECT_TRUE(worker.WaitIdle());
    EXPECT_TRUE(SdkWorker::WaitForDueJobs(std::chrono::milliseconds(50)));  // nothing due: at once
}

}  // namespace
}  // namespace engine
