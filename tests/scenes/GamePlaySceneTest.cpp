// The gameplay scene as the game builds it: one layout per level of every mode, the chosen one
// active, models for every animal kind the layouts ask for, and a first level played on its map.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ControllerFixture.h"
#include "core/RunFrames.h"
#include "mission/AI.h"
#include "mission/AIMeta.h"
#include "mission/BodyComponent.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "mission/LevelManager.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/Scene.h"
#include "platform/time/FrameLoop.h"
#include "scenes/GamePlayScene.h"
#include "scenes/maps/MapData.h"
#include "scenes/maps/MapScene.h"

namespace scenes {
namespace {

// Builds the real gameplay scene next to its map and checks it at two depths: the structure
// against the game's data, then a short hunt from start to results. SetUp only creates the
// controller and registers the scenes. Each test calls Load itself, so it can first choose a mode
// and level.
class GamePlaySceneTest : public HX::test::ControllerTest {
  protected:
    void SetUp() override {
        ControllerTest::SetUp();
        game = CreateController();
        std::string error;
        ASSERT_TRUE(RegisterMapScenes(error)) << error;
        RegisterGamePlayScene();
    }
    void TearDown() override {
        ControllerTest::TearDown();
        // The current nav mesh is static and would outlive this fixture, so it is cleared for
        // whichever test runs next.
        engine::NavMesh::SetCurrent(nullptr);
    }
    // The selected level's map beside a fresh gameplay scene.
    void Load() {
        ASSERT_NE(engine::SceneManager::LoadSceneNow(MapSceneName(game->selectedEnvironment())), nullptr);
        // Additive keeps the map loaded before it; the gameplay scene joins that map instead of
        // replacing it.
        ASSERT_NE(engine::SceneManager::LoadSceneNow(kGamePlayScene, engine::LoadSceneMode::Additive),
                  nullptr);
        controller = HX::GameController::Instance();
    }
    HX::Controller* game = nullptr;
    HX::GameController* controller = nullptr;
};

TEST_F(GamePlaySceneTest, HoldsALayoutPerLevelAndModelsForEveryKindAsked) {
    // Must be set before Load. Two different, non-zero indices also catch a scene that ignores the
    // selection or swaps mode and level.
    game->SelectedMode = 1;
    game->SelectedLevel = 3;
    Load();
    // Fatal, because the loop below uses the same index into both lists.
    ASSERT_EQ(controller->modes.size(), game->data.Modes.size());
    int active = 0;
    std::set<HX::CardType> asked, modelled;
    for (size_t m = 0; m < controller->modes.size(); ++m) {
        ASSERT_EQ(controller->modes[m].Levels.size(), game->data.Modes[m].Levels.size());
        for (const auto& level : controller->modes[m].Levels) {
            active += level->gameObject()->activeSelf() ? 1 : 0;
            EXPECT_FALSE(level->Title.empty());
            ASSERT_NE(level->playerPosition.get(), nullptr);
            for (const auto& meta : level->Enemies) asked.insert(meta->type);
        }
    }
    // Counted across all modes together, so one active layout per mode would fail.
    EXPECT_EQ(active, 1);
    EXPECT_EQ(controller->currentLevel.get(), controller->modes[1].Levels[3].get());
    for (const auto& model : controller->EnemyModels) modelled.insert(model.Type);
    // One-way check: a model no layout asks for is allowed, a missing one is not.
    for (HX::CardType kind : asked) EXPECT_TRUE(modelled.count(kind)) << static_cast<int>(kind);
}

TEST_F(GamePlaySceneTest, FirstLevelPlaysOnItsMap) {
    Load();
    stagmire_test::RunFrames(2);
    HX::LevelManager* level = controller->currentLevel.get();
    ASSERT_NE(level, nullptr);
    auto animals = level->gameObject()->GetComponentsInChildren<HX::AI>();
    ASSERT_EQ(animals.size(), 1u);
    HX::AI* deer = animals[0];
    EXPECT_EQ(controller->enemies, 1);
    EXPECT_EQ(controller->gameUI->current, HX::GameplayUI::ScreenName::Start);
    ASSERT_TRUE(deer->agent->isOnNavMesh());
    // Copied before the start, since the animal moves from here on.
    const engine::Vec3 spawn = deer->transform()->position();
    controller->OnStartGame();
    // 180 frames are 3 s at 60 a second, so passing 2 units needs about 0.7 units a second.
    stagmire_test::RunFrames(180);
    const engine::Vec3 now = deer->transform()->position();
    EXPECT_GT(glm::distance(now, spawn), 2.0f) << "walking to its start point";
    std::string error;
    const MapData* map = FindMap(0, error);
    ASSERT_NE(map, nullptr) << error;
    // Ground is sampled where the animal is now, so a slope along its walk does not matter.
    EXPECT_NEAR(now.y, map->GroundHeight(now.x, now.z), 0.3f) << "on the ground";
    // A killing shot through the body zone ends the mission in success after three seconds.
    for (HX::BodyComponent* zone : deer->gameObject()->GetComponentsInChildren<HX::BodyComponent>()) {
        if (zone->currentPart != HX::BodyPart::Main) continue;
        zone->Damage(200.0f, now);
        break;
    }
    // No frame runs between the shot and these checks: the outcome must be set within the Damage
    // call.
    EXPECT_TRUE(controller->IsGameEnd);
    EXPECT_TRUE(controller->IsGameWin);
    // Ten frames more than the three seconds (180 frames) before the end screen.
    stagmire_test::RunFrames(190);
    EXPECT_EQ(controller->gameUI->current, HX::GameplayUI::ScreenName::End);
}

}  // namespace
}  // namespace scenes
