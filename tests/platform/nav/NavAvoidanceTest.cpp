// Agents avoid each other: sent through each other's spots they never come closer than their two
// radii and still arrive; a herd crossing itself reaches its points; a lone agent walks exactly
// the line it walked before avoidance existed, and a run repeats to the bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/nav/FlatGroundFixture.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavAvoidance.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/time/FrameLoop.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

float Across(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

class NavAvoidanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameLoop::Reset();
        SceneManager::CreateScene("Avoidance");
        test::UseFlatGround();
    }
    void TearDown() override {
        FrameLoop::Reset();
        NavMesh::SetCurrent(nullptr);
    }

    struct Walker {
        NavAgent* agent = nullptr;
        Vec3 goal{0.0f};
    };
    // A deer-sized agent at `from`, walking to `to` (standing there when speed is 0).
    Walker Add(Vec3 from, Vec3 to, float speed, float radius = 0.45f) {
        auto* go = GameObject::Create("Animal" + std::to_string(walkers_.size()));
        go->transform()->SetPosition(from);
        Walker w;
        w.agent = go->AddComponent<NavAgent>();
        w.agent->speed = speed;
        w.agent->radius = radius;
        w.agent->stoppingDistance = 0.15f;  // what an animal's arrival radius of 0.3 m gives it
        w.goal = speed > 0.0f ? to : from;
        walkers_.push_back(w);
        return w;
    }
    void Send() {
        for (Walker& w : walkers_)
            if (w.agent->speed > 0.0f) {
                EXPECT_TRUE(w.agent->SetDestination(w.goal));
            }
    }
    bool Arrived(const Walker& w) const {
        return w.agent->speed <= 0.0f || (w.agent->remainingDistance() < 0.3f &&
                                          Across(w.agent->transform()->position(), w.goal) < 0.3f);
    }
    // Runs until every walker has arrived (false when `seconds` pass first); tracks the smallest
    // clearance between two discs seen on any frame.
    bool RunUntilArrived(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            FrameLoop::Step(kFrame);
            for (size_t i = 0; i < walkers_.size(); ++i)
                for (size_t j = i + 1; j < walkers_.size(); ++j) {
                    const NavAgent* a = walkers_[i].agent;
                    const NavAgent* b = walkers_[j].agent;
                    const float gap = Across(a->transform()->position(), b->transform()->position()) -
                                      (a->radius + b->radius);
                    minGap_ = std::min(minGap_, gap);
                }
            bool all = true;
            for (const Walker& w : walkers_) all = all && Arrived(w);
            if (all) return true;
        }
        return false;
    }

    std::vector<Walker> walkers_;
    float minGap_ = std::numeric_limits<float>::max();
};

struct PairCase {
    const char* name;
    Vec3 aFrom, aTo;
    float aSpeed;
    Vec3 bFrom, bTo;
    float bSpeed;  // 0: b stands on a's line
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class NavAvoidancePairTest : public NavAvoidanceTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(NavAvoidancePairTest, SentThroughEachOthersSpotsTheyKeepClearAndArrive) {
    const PairCase& c = GetParam();
    Add(c.aFrom, c.aTo, c.aSpeed);
    Add(c.bFrom, c.bTo, c.bSpeed);
    Send();
    EXPECT_TRUE(RunUntilArrived(30.0));
    EXPECT_GE(minGap_, -1e-3f) << "the discs overlapped";
}

INSTANTIATE_TEST_SUITE_P(
    Nav, NavAvoidancePairTest,
    ::testing::Values(
        PairCase{"HeadOn", {-8, 0, 0}, {8, 0, 0}, 1.5f, {8, 0, 0}, {-8, 0, 0}, 1.5f},
        PairCase{"RunningIntoAWalker", {-8, 0, 0.1f}, {8, 0, 0.1f}, 4.5f, {8, 0, 0}, {-8, 0, 0}, 1.5f},
        PairCase{"Crossing", {-8, 0, 0}, {8, 0, 0}, 1.5f, {0, 0, -8}, {0, 0, 8}, 1.5f},
        PairCase{"Overtaking", {-10, 0, 0}, {10, 0, 0}, 4.0f, {-7, 0, 0}, {7, 0, 0}, 1.2f},
        PairCase{"PastOneStanding", {-8, 0, 0}, {8, 0, 0}, 3.5f, {0, 0, 0}, {0, 0, 0}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Five in a row swap ends: each crosses the paths of all the others.
TEST_F(NavAvoidanceTest, HerdOfFiveCrossingItselfReachesItsPointsTheSameWayEachRun) {
    std::vector<Vec3> ends;
    for (int run = 0; run < 2; ++run) {
        walkers_.clear();
        minGap_ = std::numeric_limits<float>::max();
        for (int i = 0; i < 5; ++i) {
            const float x = -4.0f + 2.0f * static_cast<float>(i);
            Add({x, 0, -8}, {-x, 0, 8}, i % 2 ? 1.5f : 2.0f, 0.5f);
        }
        Send();
        EXPECT_TRUE(RunUntilArrived(40.0)) << "run " << run;
        EXPECT_GE(minGap_, -1e-3f) << "run " << run;
        for (const Walker& w : walkers_) {
            const Vec3 p = w.agent->transform()->position();
            if (run == 0) {
                ends.push_back(p);
            } else {
                const Vec3 first = ends[static_cast<size_t>(&w - walkers_.data())];
                EXPECT_EQ(std::memcmp(&p, &first, sizeof p), 0) << w.agent->gameObject()->name;
            }
            Destroy(w.agent->gameObject());
        }
        FrameLoop::Step(kFrame);
    }
}

// Two lines of 25 walk through each other across the whole ground: enough agents, spread wide
// enough, that each one looks only at the cells around it. None may be missed: the discs never
// overlap and all arrive, one standing in the middle included, which was warped there from the end
// of a line after it had joined.
TEST_F(NavAvoidanceTest, HerdSpreadAcrossTheGroundKeepsClearOfEveryOne) {
    for (int i = 0; i < 25; ++i) {
        const float x = -29.0f + 2.4f * static_cast<float>(i);
        Add({x, 0, -26}, {x + 1.2f, 0, 26}, i % 2 ? 1.5f : 1.8f);
        Add({x + 1.2f, 0, 26}, {x, 0, -26}, i % 3 ? 1.5f : 1.8f);
    }
    Walker& stander = walkers_.front();
    ASSERT_TRUE(stander.agent->Warp({0.6f, 0.0f, 0.0f}));
    stander.agent->speed = 0.0f;
    stander.goal = stander.agent->footPosition();
    Send();
    EXPECT_TRUE(RunUntilArrived(60.0));
    EXPECT_GE(minGap_, -1e-3f) << "the discs overlapped";
}

// Three blocks of walkers cross through each other, packed so that each one has more neighbours
// than the sampler takes and is pushed out of discs while steering. The walk is pinned to the bit,
// so that a faster way of finding or ranking neighbours is shown to give the very same steps.
// (Should the avoidance itself change on purpose, print the hash and pin the new one: last when
// agents came to look around only every 0.06 s and keep the way they chose in between.)
TEST_F(NavAvoidanceTest, PackedHerdsCrossingWalkThePinnedPaths) {
    for (int i = 0; i < 36; ++i) {
        const float x = -7.5f + 3.0f * static_cast<float>(i % 6), row = static_cast<float>(i / 6);
        const int block = i % 3;
        if (block == 0) Add({x, 0, -12 - 1.5f * row}, {-x, 0, 14}, 1.5f + 0.1f * row, 0.4f);
        if (block == 1) Add({x + 1.0f, 0, 12 + 1.5f * row}, {-x, 0, -14}, 1.6f, 0.5f);
        if (block == 2) Add({-14 - 1.5f * row, 0, x * 0.8f}, {14, 0, -x}, 1.4f, 0.45f);
    }
    Send();
    uint64_t hash = 1469598103934665603ull;  // FNV-1a over every position of every frame
    for (int frame = 0; frame < 900; ++frame) {
        FrameLoop::Step(kFrame);
        for (const Walker& w : walkers_) {
            const Vec3 p = w.agent->transform()->position();
            unsigned char bytes[sizeof p];
            std::memcpy(bytes, &p, sizeof p);
            for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
        }
    }
    EXPECT_EQ(hash, 0xb4cac96e58544d86ull) << std::hex << hash;
}

// Between looks an agent minds only the others it could touch: those close by are all there, and
// a point beyond what that covers is reported, so the step is settled again among everyone.
TEST_F(NavAvoidanceTest, ACloseLookHoldsEveryoneInTouchAndReportsPointsBeyondIt) {
    Walker me = Add({0, 0, 0}, {0, 0, 0}, 0.0f);
    Add({0.8f, 0, 0}, {0.8f, 0, 0}, 0.0f);  // overlapping discs: a push-out is due
    Add({6, 0, 0}, {6, 0, 0}, 0.0f);        // out of touch
    FrameLoop::Step(kFrame);
    nav_avoidance::Neighbours near;
    near.GatherClose(*me.agent, me.agent->footPosition(), 0.05f);
    const Vec3 pushed = near.PushOut({0.05f, 0, 0});
    EXPECT_LT(pushed.x, 0.05f) << "the one in touch pushes the step back";
    EXPECT_TRUE(near.Clear(pushed));
    EXPECT_TRUE(near.covered());
    EXPECT_TRUE(near.Clear({5.0f, 0, 0})) << "the one out of touch was not gathered";
    EXPECT_FALSE(near.covered()) << "so a point near it must be reported";
}

// Alone, an agent walks exactly the line it walks with avoidance off.
TEST_F(NavAvoidanceTest, LoneAgentWalksItsOwnLineUnchanged) {
    std::vector<Vec3> line[2];
    for (int pass = 0; pass < 2; ++pass) {
        walkers_.clear();
        Walker w = Add({-20, 0, -20}, {15, 0, 10}, 3.5f);
        w.agent->avoidOthers = pass == 0;
        Send();
        for (int i = 0; i < 600; ++i) {
            FrameLoop::Step(kFrame);
            line[pass].push_back(w.agent->transform()->position());
        }
        Destroy(w.agent->gameObject());
        FrameLoop::Step(kFrame);
    }
    ASSERT_EQ(line[0].size(), line[1].size());
    EXPECT_EQ(std::memcmp(line[0].data(), line[1].data(), line[0].size() * sizeof(Vec3)), 0);
}

}  // namespace
}  // namespace engine
