/*
 * Checks a pool that fills itself with inactive copies of a template when its object is first
 * activated and then hands them out at a given placement. Make builds the manager and its single
 * pool while the object is inactive and activates it last. Requests then reuse an inactive copy if
 * there is one and add a new copy if there is none. Log lines are collected so that a missing
 * template can be noticed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/PoolingManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/text/Log.h"
#include "platform/time/FrameLoop.h"

namespace HX::test {
namespace {

class PoolingManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        engine::SceneManager::CreateScene("Pool");
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        placement = engine::GameObject::Create("Placement")->transform();
        placement->SetPosition({1, 2, 3});
    }
    void TearDown() override {
        engine::Log::SetSink({});
        engine::FrameLoop::Reset();
    }
    // A manager with one Enemy pool of `number` copies; the template is set unless `missing`.
    PoolingManager* Make(int number, bool missing = false) {
        engine::GameObject* prefab = engine::GameObject::Create("Wolf");
        prefab->SetActive(false);
        engine::GameObject* go = engine::GameObject::Create("Pool");
        go->SetActive(false);  // filled when it is created, i.e. at its first activation
        auto* manager = go->AddComponent<PoolingManager>();
        PoolingManager::Pool p;
        p.name = "wolves";
        p.type = PoolingManager::PrefabType::Enemy;
        if (!missing) p.prefab = prefab;
        p.number = number;
        // The entry must be in the manager before SetActive(true), because that call reads number
        // and prefab to fill the list.
        manager->pool.push_back(p);
        go->SetActive(true);
        return manager;
    }
    std::vector<std::string> log;
    engine::Transform* placement = nullptr;
};

// The copies are named after their kind, not after the template "Wolf". Three requests use up the
// list, and the fourth appends a copy at its end, active and moved to the placement.
TEST_F(PoolingManagerTest, GrowsByOneWhenEveryCopyIsOut) {
    PoolingManager* manager = Make(3);
    EXPECT_EQ(PoolingManager::Instance(), manager);
    // A reference, so the later size check sees the copy added by the fourth request.
    auto& list = manager->pool[0].list;
    ASSERT_EQ(list.size(), 3u);
    for (const auto& copy : list) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->name, "Enemy");
        EXPECT_EQ(copy->transform()->parent(), manager->transform());
    }
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < 4; ++i)
        out.push_back(manager->GetPrefab(PoolingManager::PrefabType::Enemy, *placement));
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(out[3], list[3].get());
    EXPECT_TRUE(out[3]->activeSelf());
    EXPECT_EQ(out[3]->transform()->position(), engine::Vec3(1, 2, 3));
}

// Both copies are out before the first is deactivated, so the third request has just one free copy
// to find and the list stays at two.
TEST_F(PoolingManagerTest, DeactivatedCopyIsHandedOutAgainFirst) {
    PoolingManager* manager = Make(2);
    engine::GameObject* a = manager->GetPrefab(PoolingManager::PrefabType::Enemy, *placement);
    manager->GetPrefab(PoolingManager::PrefabType::Enemy, *placement);
    a->SetActive(false);
    EXPECT_EQ(manager->GetPrefab(PoolingManager::PrefabType::Enemy, *placement), a);
    EXPECT_EQ(manager->pool[0].list.size(), 2u);
}

TEST_F(PoolingManagerTest, KindWithoutAPoolGivesNothing) {
    PoolingManager* manager = Make(1);
    EXPECT_EQ(manager->GetPrefab(PoolingManager::PrefabType::Helicopter, *placement), nullptr);
}

// The error is logged while the pool is filled, once for each of the three planned copies, and
// nothing is added to the list. A later request then returns null.
TEST_F(PoolingManagerTest, MissingTemplateLogsOncePerPlannedCopy) {
    PoolingManager* manager = Make(3, true);
    EXPECT_TRUE(manager->pool[0].list.empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), "Prefab is MissingEnemy"), 3);
    EXPECT_EQ(manager->GetPrefab(PoolingManager::PrefabType::Enemy, *placement), nullptr);
}

}  // namespace
}  // namespace HX::test
