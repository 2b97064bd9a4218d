// An agent re-aimed every frame, as a charging animal is at the player, keeps its pace.

#include <gtest/gtest.h>

#include "platform/nav/FlatGroundFixture.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/time/FrameLoop.h"

using namespace engine;

TEST(NavAgentChase, DestinationSetEveryFrameKeepsThePace) {
    FrameLoop::Reset();
    SceneManager::CreateScene("Chase");
    test::UseFlatGround();

    auto* go = GameObject::Create("Bear");
    go->transform()->SetPosition(Vec3(0, 0, -20));
    auto* agent = go->AddComponent<NavAgent>();
    agent->speed = 3.5f;
    for (int i = 0; i < 120; ++i) {
        ASSERT_TRUE(agent->SetDestination(Vec3(0, 0, 20)));
        FrameLoop::Step(1.0 / 60.0);
    }
    // Two seconds at 3.5 m/s after a quick start: well over 5 m, not the crawl of a fresh start
    // every frame.
    EXPECT_GT(go->transform()->position().z, -14.0f);
    FrameLoop::Reset();
    NavMesh::SetCurrent(nullptr);
}
