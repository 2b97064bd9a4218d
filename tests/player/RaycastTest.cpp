// The shot's rays: the bullet-camera distance, the lung re-cast, the spread and impacts, and the
// aim scan's label.

#include <cmath>

#include "player/PlayerFixture.h"

namespace HX::test {
namespace {

class RaycastTest : public PlayerTest {
  protected:
    void Shoot() {
        Hold("Fire1");
        Run(1);
        Hold("Fire1", false);
    }
};

struct DistanceCase {
    const char* name;
    float distance;
    bool bulletCamera;
};

class RaycastDistanceTest : public RaycastTest, public ::testing::WithParamInterface<DistanceCase> {};

// A killing shot that completes the level goes to the bullet camera only from beyond 5 m.
TEST_P(RaycastDistanceTest, DecisiveShotGoesToTheBulletCameraBeyondFiveMetres) {
    const DistanceCase c = GetParam();
    TestAnimal deer;
    BuildReady([&] { deer = MakeAnimal("Deer", c.distance, 0.0f, false); });
    Shoot();
    EXPECT_EQ(bulletCamera->IsPlay, c.bulletCamera);
    EXPECT_EQ(deer.ai->IsAlive, c.bulletCamera);  // a bullet-camera shot kills on arrival
    if (c.bulletCamera) {
        EXPECT_EQ(bulletCamera->TargetPoint.get(), deer.body);
        EXPECT_FLOAT_EQ(bulletCamera->weaponDamage, 120.0f);
        EXPECT_NEAR(bulletCamera->TargetHitPoint.z, -c.distance, 1e-3f);
        EXPECT_FLOAT_EQ(deer.ai->Value, 100.0f);  // nothing applied yet
        EXPECT_EQ(weaponCamera->cullingMask, 0u);
        EXPECT_EQ(rifle->currentammo, 4);
    } else {
        EXPECT_EQ(controller->enemiesKilled, 1);
        EXPECT_EQ(deer.body->gameObject()->tag, "Animal");
    }
}

INSTANTIATE_TEST_SUITE_P(Raycast, RaycastDistanceTest,
                         ::testing::Values(DistanceCase{"AtFourPointNine", 4.9f, false},
                                           DistanceCase{"AtFivePointOne", 5.1f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LungCase {
    const char* name;
    bool ownLungs;     // the first animal's lungs lie on the ray
    bool lungsBehind;  // a second animal's lungs lie on the ray behind the first
    bool behindAlive;  // that second animal is alive
    float distance;    // of the first animal
    int lungKills;     // kills counted as lung kills
};

class RaycastLungTest : public RaycastTest, public ::testing::WithParamInterface<LungCase> {};

// The second ray may turn a hit into a lung hit only on the animal the first ray hit.
TEST_P(RaycastLungTest, LungReCastCountsOnlyTheHitAnimalsLungs) {
    const LungCase c = GetParam();
    TestAnimal first;
    TestAnimal second;
    BuildReady([&] {
        first = MakeAnimal("First", c.distance, 0.0f, true);
        if (!c.ownLungs) first.lungs->transform()->SetLocalPosition({3.0f, 0.0f, 0.0f});
        if (c.lungsBehind) {
            second = MakeAnimal("Second", c.distance + 3.0f, 0.0f, true);
            second.ai->IsTarget = false;
            // Only its lungs stand on the line of sight; its body is aside.
            second.body->transform()->SetLocalPosition({3.0f, 0.0f, 0.0f});
        }
    });
    if (c.lungsBehind && !c.behindAlive) second.ai->Damage(500.0f, {}, BodyPart::Main);

    Shoot();
    if (c.distance > 5.0f) {
        // The bullet camera aims at the zone the counted hit belongs to.
        ASSERT_TRUE(bulletCamera->IsPlay);
        EXPECT_EQ(bulletCamera->TargetPoint.get(), c.lungKills ? first.lungs : first.body);
        return;
    }
    EXPECT_FALSE(first.ai->IsAlive);
    EXPECT_EQ(controller->lungsShotKilled, c.lungKills);
    if (c.lungsBehind && c.behindAlive) {
        EXPECT_FLOAT_EQ(second.ai->Value, 100.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Raycast, RaycastLungTest,
                         ::testing::Values(LungCase{"OwnLungs", true, false, true, 3.0f, 1},
                                           LungCase{"OtherAnimalsLungs", false, true, true, 3.0f, 0},
                                           LungCase{"DeadAnimalsLungs", false, true, false, 3.0f, 0},
                                           LungCase{"OwnLungsOnTheBulletCamera", true, false, true, 8.0f, 1},
                                           LungCase{"OtherLungsOnTheBulletCamera", false, true, true, 8.0f,
                                                    0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, SpreadIsVerticalAndWithinItsLimitAndImpactsSitOnTheSurface) {
    engine::GameObject* wall = nullptr;
    engine::GameObject* mark = nullptr;
    BuildReady([&] {
        wall = engine::GameObject::Create("Wall");
        wall->transform()->SetPosition({0.0f, kEye, -20.5f});
        wall->AddComponent<engine::BoxCollider>()->size = {20.0f, 20.0f, 1.0f};
        mark = engine::GameObject::Create("Mark");
        mark->SetActive(false);
    });
    ray->impactnormal = mark;
    rifle->spreadAim = 0.02f;
    Hold("Aim");
    Run(2);
    ASSERT_FLOAT_EQ(ray->inaccuracy, rifle->spreadAim);

    for (int i = 0; i < 200; ++i) ray->firebullet();
    const float limit = std::atan(0.02f) * 180.0f / 3.14159265f;  // about 1.15 degrees
    float widest = 0.0f;
    ASSERT_EQ(wall->transform()->childCount(), 200);
    engine::Transform* caster = ray->transform();
    for (engine::Transform* t : wall->transform()->children()) {
        // In the caster's axes (the view sways a little): up and down only, never to the side.
        const engine::Vec3 d = caster->InverseTransformDirection(t->position() - caster->position());
        EXPECT_NEAR(d.x / -d.z, 0.0f, 1e-4f);
        const float angle = std::atan2(std::abs(d.y), -d.z) * 180.0f / 3.14159265f;
        EXPECT_LE(angle, limit + 1e-3f);
        widest = std::max(widest, angle);
        EXPECT_NEAR(t->up().z, 1.0f, 1e-4f);  // the mark stands out of the wall toward the shooter
    }
    EXPECT_GT(widest, limit * 0.9f);
}

TEST_F(RaycastTest, ScanSetsTheLabelAndClearsItOnceWhenTheAimLeaves) {
    TestAnimal deer;
    BuildReady([&] { deer = MakeAnimal("Red deer", 30.0f, 0.0f, false); });
    enemyName->text = "untouched";
    Hold("Aim");
    RunSeconds(0.5);  // the scope is up: the HUD cleared the label when it showed the scope
    EXPECT_EQ(enemyName->text, "Red deer");
    EXPECT_NEAR(ray->distance, 30.0f, 0.01f);
    EXPECT_TRUE(controller->IsEnemy());

    deer.ai->transform()->SetPosition({10.0f, 0.0f, -30.5f});
    Run(1);
    EXPECT_EQ(enemyName->text, "");
    EXPECT_FALSE(controller->IsEnemy());
    EXPECT_EQ(ray->distance, 0.0f);
    enemyName->text = "kept";
    RunSeconds(0.5);
    EXPECT_EQ(enemyName->text, "kept");  // nothing in sight: the label is not cleared every frame
}

}  // namespace
}  // namespace HX::test
