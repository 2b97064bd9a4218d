/*
 * Checks what a level does with its spawn points when a mission starts: what it counts on the
 * controller, which animals appear and where, and when the clock shows. Each test describes a
 * layout, lets the fixture build and start the scene, then reads the results from the controller.
 */
#include <gtest/gtest.h>

#include "mission/MissionFixture.h"

namespace HX::test {
namespace {

using LevelManagerTest = MissionTest;

TEST_F(LevelManagerTest, LevelManagerSpawnsAndCountsTargetsExtrasAndConditions) {
    Spawn extra = TargetAt(20, -20);
    extra.extra = true;
    Spawn bystander = TargetAt(-20, -20, BodyPart::Lungs);
    bystander.target = false;
    bystander.attack = true;
    Start({.spawns = {TargetAt(0, -20, BodyPart::Head), extra, bystander}});

    EXPECT_EQ(controller->enemies, 1);
    EXPECT_EQ(controller->extraEnemies, 1);
    EXPECT_EQ(controller->headShot, 1);
    EXPECT_EQ(controller->lungsShot, 0) << "a bystander's condition counts for nothing";
    ASSERT_EQ(Animals().size(), 3u);
    EXPECT_EQ(controller->currentLevel->focusTarget.get(), AnimalAt(0)->transform());
    // Index 2 is the bystander because animals come back in spawn order: target, extra, bystander.
    AI* b = AnimalAt(2);
    EXPECT_FALSE(b->IsTarget);
    EXPECT_TRUE(b->IsAttackPlayer);
    EXPECT_EQ(b->onAlert, EnemyAlert::No);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_EQ(b->transform()->parent(), controller->currentLevel->transform());
    EXPECT_EQ(b->nextTraget.get(), controller->currentLevel->Enemies[2]->transform());
    EXPECT_NEAR(b->transform()->position().x, -20.0f, 0.01f);
    EXPECT_NEAR(b->transform()->position().z, -20.0f, 0.01f);
}

TEST_F(LevelManagerTest, LevelManagerSkipsASpawnPointWithoutAModel) {
    Start({.spawns = {TargetAt(0, -20)}});
    LevelManager* level = controller->currentLevel.get();
    engine::GameObject* point = engine::GameObject::Create("Lion", level->transform());
    auto* lion = point->AddComponent<AIMeta>();
    lion->type = CardType::Lion;
    level->AddAI(lion);
    level->AddAI(lion);
    // The deer's point and one lion make 2; a repeated entry would make 3.
    EXPECT_EQ(level->Enemies.size(), 2u) << "AddAI appends once";
    level->SetAI();  // no Lion in the model list: logged and skipped, the deer still counts
    // The start has already counted the deer, so 1 also shows that a second SetAI does not add up
    // to 2.
    EXPECT_EQ(controller->enemies, 1);
    EXPECT_TRUE(LoggedStartingWith("LevelManager '"));
}

TEST_F(LevelManagerTest, LevelManagerStartsTheClockOnlyWithATimeLimit) {
    for (int limit : {0, 90}) {
        Start({.levelTime = limit, .spawns = {TargetAt(0, -20)}});
        controller->OnStartGame();
        Run(1);
        EXPECT_EQ(clockLabel->gameObject()->activeSelf(), limit > 0);
        EXPECT_EQ(clockLabel->text, limit > 0 ? "1:30" : "");
        // Each pass builds its own scene, so the frame loop and the controller are renewed before
        // the next limit is tried.
        engine::FrameLoop::Reset();
        game = CreateController();
    }
}

}  // namespace
}  // namespace HX::test
