/*
 * Checks a queue of callables that many threads may fill with Post() and one thread empties with
 * Drain(). Posted work waits for a drain, which runs it in posting order and returns how many
 * items it took. Each test has its own dispatcher, so no state passes between tests.
 */
#include "platform/app/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(DispatcherTest, WorkPostedFromManyThreadsRunsOnDrainInEachThreadsOrder) {
    MainThreadDispatcher dispatcher;
    constexpr int kThreads = 4;
    constexpr int kJobs = 500;
    // The inner lists need no lock: the posting threads only wrap a reference to them, and every
    // push_back happens later on the thread that drains.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kJobs; ++i) dispatcher.Post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& list : seen) EXPECT_TRUE(list.empty());  // nothing runs before a drain

    EXPECT_EQ(dispatcher.Pending(), size_t{kThreads * kJobs});
    EXPECT_EQ(dispatcher.Drain(), size_t{kThreads * kJobs});
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), size_t{kJobs});
        for (int i = 0; i < kJobs; ++i) ASSERT_EQ(list[i], i);
    }
    EXPECT_EQ(dispatcher.Drain(), 0u);
}

TEST(DispatcherTest, WorkPostedDuringDrainWaitsForTheNextDrain) {
    MainThreadDispatcher dispatcher;
    std::vector<int> order;
    dispatcher.Post([&] {
        order.push_back(1);
        dispatcher.Post([&] { order.push_back(3); });
    });
    dispatcher.Post([&] { order.push_back(2); });
    EXPECT_EQ(dispatcher.Drain(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(dispatcher.Drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(DispatcherTest, ThrowingWorkDoesNotStopTheRest) {
    MainThreadDispatcher dispatcher;
    bool ran = false;
    dispatcher.Post([] { throw std::runtime_error("bad callback"); });
    dispatcher.Post([&] { ran = true; });
    // The item that throws is counted too, so the drain reports 2 and no exception reaches the
    // test.
    EXPECT_EQ(dispatcher.Drain(), 2u);
    EXPECT_TRUE(ran);
}

TEST(DispatcherTest, TheDrainingThreadIsTheMainThread) {
    MainThreadDispatcher dispatcher;
    EXPECT_FALSE(dispatcher.IsMainThread());
    dispatcher.Drain();
    EXPECT_TRUE(dispatcher.IsMainThread());
    // Starts as true, so a false afterwards must have come from the other thread's own answer.
    std::atomic<bool> otherIsMain{true};
    std::thread([&] { otherIsMain = dispatcher.IsMainThread(); }).join();
    EXPECT_FALSE(otherIsMain);
}

}  // namespace
}  // namespace engine
