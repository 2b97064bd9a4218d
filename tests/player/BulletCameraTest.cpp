// The decisive shot's bullet flight: launch, speeds, the camera move set, the arrival with its
// kill and slow motion, the win after the fade, and the follow camera of the intro.

#include "player/CameraFollow.h"
#include "player/PlayerFixture.h"

namespace HX::test {
namespace {

class BulletCameraTest : public PlayerTest {
  protected:
    void Shoot() {
        Hold("Fire1");
        Run(1);
    }
    bool Arrived() const { return bullet->isTrigger; }
};

TEST_F(BulletCameraTest, SixtyMetreFlightCruisesFasterAndArrivesWithTheKill) {
    TestAnimal deer;
    BuildReady([&] { deer = MakeAnimal("Deer", 60.0f, 0.0f, false); });
    Shoot();
    Hold("Fire1", false);
    ASSERT_TRUE(bulletCamera->IsPlay);
    Run(1);  // the next frame launches the bullet
    ASSERT_TRUE(bulletCamera->currentBullet.get());
    EXPECT_TRUE(bullet->gameObject()->activeSelf());
    EXPECT_FALSE(view->enabled());
    EXPECT_EQ(hud->current, GameplayUI::ScreenName::Action);
    // Longer flights than 45 m speed up to take about as long as a 45 m one.
    EXPECT_NEAR(bullet->maxSpeed, 5.0f * 60.0f / 45.0f, 1e-3f);
    EXPECT_NEAR(bullet->minSpeed, 5.0f * 60.0f / 45.0f, 1e-3f);
    EXPECT_NEAR(bullet->speedChangeDistance, 15.0f, 1e-3f);

    const engine::Vec3 launch = bullet->transform()->position();
    RunSeconds(0.9);  // the first second it creeps at 0.1 m/s
    EXPECT_LT(glm::length(bullet->transform()->position() - launch), 0.1f);
    RunSeconds(3.0);
    EXPECT_GT(bullet->BulletSpeed, 5.0f);

    ASSERT_TRUE(RunUntil([&] { return Arrived(); }, 20.0));
    EXPECT_FALSE(deer.ai->IsAlive);
    EXPECT_FALSE(bulletCamera->IsPlay);
    EXPECT_FALSE(bulletModel->activeSelf());
    EXPECT_TRUE(bullet->IsCameraSwitch);  // the rig was left behind short of the animal
    EXPECT_EQ(bullet->RigRoot()->parent(), nullptr);
    EXPECT_FALSE(bullet->cameraAnimator->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_TRUE(bullet->blood->activeSelf());
    EXPECT_EQ(bullet->blood->transform()->parent(), deer.body->transform());
    EXPECT_LE(bullet->fromDistance, bullet->actionDistance);

    // The last target's death decides the win at once; the fade then hides blood and rig.
    EXPECT_TRUE(controller->IsGameEnd);
    EXPECT_TRUE(controller->IsGameWin);
    ASSERT_TRUE(RunUntil([&] { return !bullet->blood->activeSelf(); }, 10.0));
    EXPECT_FALSE(bullet->RigRoot()->gameObject()->activeSelf());

    // The bullet camera runs once per scene.
    bulletCamera->IsPlay = true;
    Run(2);
    EXPECT_EQ(engine::RoutineScheduler::Count(bulletCamera), 0u);
}

struct MoveSetCase {
    const char* name;
    int actionId;
    float distance;  // of the chosen set
    float mask;
};

class BulletMoveSetTest : public BulletCameraTest, public ::testing::WithParamInterface<MoveSetCase> {};

TEST_P(BulletMoveSetTest, AnimalsMoveIndexPicksTheSetWrappingAround) {
    const MoveSetCase c = GetParam();
    TestAnimal deer;
    BuildReady([&] { deer = MakeAnimal("Deer", 30.0f, 0.0f, false); });
    deer.ai->ActionID = c.actionId;
    Shoot();
    Run(1);
    EXPECT_EQ(bullet->tempActionId, c.actionId);
    EXPECT_FLOAT_EQ(bullet->actionDistance, c.distance);
    EXPECT_FLOAT_EQ(bullet->maskDistance, c.mask);
}

INSTANTIATE_TEST_SUITE_P(Bullet, BulletMoveSetTest,
                         ::testing::Values(MoveSetCase{"First", 0, 1.4f, 0.4f},
                                           MoveSetCase{"Third", 2, 3.0f, 1.0f},
                                           MoveSetCase{"SevenWrapsToSecond", 7, 2.0f, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletCameraTest, ArrivalSlowsTimeToAFifthAndBackThenFadesToTheWin) {
    TestAnimal deer;
    BuildReady([&] { deer = MakeAnimal("Deer", 6.0f, 0.0f, false); });
    // A flight shorter than the arrival distance: the bullet arrives on its first frame.
    rifle->actionCameraStart->SetLocalPosition({0.0f, 0.0f, -5.0f});
    Shoot();
    Hold("Fire1", false);
    ASSERT_TRUE(RunUntil([&] { return Arrived(); }, 0.1));
    EXPECT_FALSE(deer.ai->IsAlive);
    const engine::Vec3 landed = bullet->transform()->position();
    EXPECT_NEAR(glm::length(landed - engine::Vec3(0.0f, kEye, -5.0f)), 0.0f, 0.05f);

    // Down from 1 to 0.2 over a third of a second of real time...
    double previous = engine::Time::timeScale();
    EXPECT_LT(previous, 1.0);
    int frames = 0;
    while (engine::Time::timeScale() > 0.2 + 1e-5 && frames < 30) {
        Run(1);
        ++frames;
        EXPECT_LT(engine::Time::timeScale(), previous);
        previous = engine::Time::timeScale();
    }
    EXPECT_NEAR(frames, 19, 1);
    // ... then back up over two seconds of real time, ending at exactly 1.
    RunSeconds(1.0);
    EXPECT_NEAR(engine::Time::timeScale(), 0.2 + 0.8 * 0.5, 0.03);
    EXPECT_TRUE(bullet->blood->activeSelf());
    RunSeconds(1.1);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_EQ(bullet->transform()->position(), landed);  // the bullet never moved

    // The fade comes 2 s of game time after the arrival: about 2.9 s of real time.
    EXPECT_TRUE(bullet->blood->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !bullet->blood->activeSelf(); }, 1.5));
    EXPECT_TRUE(controller->IsGameWin);
}

TEST_F(BulletCameraTest, NoShotIsFiredWhileTheBulletFlies) {
    TestAnimal deer;
    TestAnimal stag;
    BuildReady([&] {
        deer = MakeAnimal("Deer", 30.0f, 0.0f, false);
        stag = MakeAnimal("Stag", 20.0f, 1.5f, false);
    });
    CountShots();
    Shoot();  // Fire1 stays held through the flight
    ASSERT_TRUE(bulletCamera->IsPlay);
    ASSERT_EQ(shots, 1);
    // The stag steps into the line of fire while the bullet flies.
    stag.ai->transform()->SetPosition({0.0f, 0.0f, -20.5f});
    ASSERT_TRUE(
        RunUntil([&] { return bulletCamera->currentBullet.get() && bullet->fromDistance < 3.0f; }, 20.0));
    ASSERT_FALSE(Arrived());
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(rifle->currentammo, 4);
    EXPECT_TRUE(stag.ai->IsAlive);
    EXPECT_FLOAT_EQ(stag.ai->Value, 100.0f);
    EXPECT_EQ(bulletCamera->TargetPoint.get(), deer.body);
    Hold("Fire1", false);
    ASSERT_TRUE(RunUntil([&] { return Arrived(); }, 5.0));
    EXPECT_FALSE(deer.ai->IsAlive);
    EXPECT_TRUE(stag.ai->IsAlive);
    ASSERT_TRUE(RunUntil([&] { return controller->IsGameEnd; }, 10.0));
    EXPECT_TRUE(controller->IsGameWin);
}

// An extra target that takes alarm at the required target's death and has nowhere to flee fails
// the mission only when the bullet camera is not playing; the bullet's kill happens while it is.
TEST_F(BulletCameraTest, ExtraTargetAlarmedByTheBulletsKillDoesNotTurnTheWinIntoALoss) {
    TestAnimal deer;
    TestAnimal extra;
    BuildReady([&] {
        deer = MakeAnimal("Deer", 12.0f, 0.0f, false);
        extra = MakeAnimal("Extra", 25.0f, 8.0f, false);
        extra.ai->onAlert = EnemyAlert::OnTargetDeath;
    });
    controller->enemies = 1;
    controller->extraEnemies = 1;
    Shoot();
    Hold("Fire1", false);
    ASSERT_TRUE(bulletCamera->IsPlay);
    ASSERT_TRUE(RunUntil([&] { return Arrived(); }, 20.0));
    EXPECT_FALSE(deer.ai->IsAlive);
    EXPECT_TRUE(extra.ai->IsAlert);
    ASSERT_TRUE(RunUntil([&] { return controller->IsGameEnd; }, 10.0));
    EXPECT_TRUE(controller->IsGameWin);
}

struct FollowCase {
    const char* name;
    CardType card;
    engine::Vec3 offset;  // from the target once placed
};

class BulletFollowTest : public PlayerTest, public ::testing::WithParamInterface<FollowCase> {};

// The intro camera sits at the environment's offset, wider for an elephant and wider and higher
// for a dinosaur.
TEST_P(BulletFollowTest, FollowCameraSitsAtTheEnvironmentsOffset) {
    const FollowCase c = GetParam();
    game->data.Modes = {MakeMode(1, 1, static_cast<int>(c.card))};
    engine::GameObject* cameraObject = engine::GameObject::Create("Follow");
    auto* follow = cameraObject->AddComponent<CameraFollow>();
    follow->Offsets = {{"Forest", {0.0f, 1.0f, 4.0f}, 0.0f}, {"Snow", {0.0f, 2.0f, 6.0f}, 0.0f}};
    engine::GameObject* animal = engine::GameObject::Create("Animal");
    animal->transform()->SetPosition({10.0f, 0.0f, -20.0f});
    cameraObject->SetActive(false);

    follow->SetTarget(animal->transform());
    EXPECT_TRUE(cameraObject->activeSelf());
    const engine::Vec3 placed = cameraObject->transform()->position() - animal->transform()->position();
    EXPECT_NEAR(glm::length(placed - c.offset), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(follow->offset - c.offset), 0.0f, 1e-4f);
    // Aimed down at a point a metre above the animal, facing -Z as the offset's yaw says.
    EXPECT_LT(cameraObject->transform()->forward().y, 0.0f);
    EXPECT_LT(cameraObject->transform()->forward().z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Bullet, BulletFollowTest,
                         ::testing::Values(FollowCase{"Deer", CardType::Deer, {0.0f, 2.0f, 6.0f}},
                                           FollowCase{"Elephant", CardType::Elephant, {0.0f, 3.0f, 9.0f}},
                                           FollowCase{"Dinosaur", CardType::Dinosaur, {0.0f, 4.6f, 9.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace HX::test
