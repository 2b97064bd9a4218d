// The player's body through the player's buttons: falls, side steps, crouch and jump, damage and
// death.

#include "platform/physics/Physics.h"
#include "player/PlayerFixture.h"

namespace HX::test {
namespace {

// Each test builds the fixture's scene until the rifle is ready, presses virtual buttons or moves
// the body directly, runs fixed 1/60 s frames and then reads the body's public state. Distances
// are checked as speed times time, so their tolerances amount to a few frames of movement.
class PlayerMoveTest : public PlayerTest {};

struct FallCase {
    const char* name;
    float seconds;  // of free fall
    bool hurts;
};

class PlayerFallTest : public PlayerMoveTest, public ::testing::WithParamInterface<FallCase> {};

// A landing hurts by airTime x falldamage x 2 once the fall lasted more than 2 s.
TEST_P(PlayerFallTest, LandingAfterALongFallHurts) {
    // The case's fall time sets the drop height, and the same time gives the expected damage. With
    // gravity 2, a 2.5 s fall starts at 6.25 m and costs 2.5 x 10 x 2 = 50 of 1000 points, so the
    // label shows 95; 1.9 s starts at 3.61 m and costs nothing.
    const FallCase c = GetParam();
    BuildReady();
    auto* label = engine::GameObject::Create("Health")->AddComponent<engine::ui::Text>();
    body->healthtext = label;
    body->gravity = 2.0f;
    body->falldamage = 10.0f;
    // Dropped from the height a fall of `seconds` takes: g t^2 / 2.
    player->transform()->SetPosition({0.0f, 0.5f * body->gravity * c.seconds * c.seconds, 0.0f});
    // The fall must start from rest, or its duration would no longer match the height computed
    // above.
    body->moveDirection = engine::Vec3(0.0f);
    // The player was standing until now, so the grounded state needs frames to update; otherwise
    // the wait below could end before the fall began.
    Run(2);
    ASSERT_FALSE(body->controller->isGrounded());
    ASSERT_TRUE(RunUntil([&] { return body->controller->isGrounded(); }, c.seconds + 1.0));
    Run(1);
    if (c.hurts) {
        EXPECT_NEAR(body->hitpoints, 1000.0f - c.seconds * 10.0f * 2.0f, 1.0f);
        EXPECT_EQ(label->text, "95");
    } else {
        EXPECT_FLOAT_EQ(body->hitpoints, 1000.0f);
        EXPECT_EQ(label->text, "100");
    }
}

INSTANTIATE_TEST_SUITE_P(Player, PlayerFallTest,
                         ::testing::Values(FallCase{"TwoAndAHalfSeconds", 2.5f, true},
                                           FallCase{"UnderTwoSeconds", 1.9f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerHealthText, RoundsTheWholePercentHalvesToEven) {
    // Halves go to the even neighbour: 15 of 1000 is 1.5% and gives 2, while 25 is 2.5% and also
    // gives 2; 5 is 0.5% and gives 0.
    const std::pair<float, const char*> cases[] = {{1000.0f, "100"}, {5.0f, "0"}, {15.0f, "2"},
                                                   {25.0f, "2"},     {0.0f, "0"}, {994.0f, "99"}};
    for (const auto& [points, text] : cases)
        EXPECT_EQ(playercontroller::HealthText(points, 1000.0f), text) << points;
}

TEST_F(PlayerMoveTest, BothSideButtonsStepToTheLeftSpotWithTheRifleLowered) {
    BuildReady();
    // The distances below rely on this spot being 2 m to the left.
    ASSERT_NEAR(body->positionLeft.x, -2.0f, 1e-4f);
    CountShots();
    Hold("Left");
    Hold("Right");
    Hold("Fire1");
    RunSeconds(0.3);
    EXPECT_TRUE(body->running);
    EXPECT_FALSE(rifle->canfire);
    EXPECT_NEAR(player->transform()->position().x, -0.6f, 0.05f);  // 2 m/s
    EXPECT_EQ(shots, 0);
    Hold("Fire1", false);
    // At 2 m/s the 1.3 s in total would cover 2.6 m, so it is the spot that ends the step, not the
    // time.
    RunSeconds(1.0);
    // It stops within 0.4 m of the spot.
    EXPECT_NEAR(player->transform()->position().x, -1.6f, 0.05f);
    EXPECT_FALSE(body->running);
}

TEST_F(PlayerMoveTest, ReleasedSideButtonKeepsTheStepGoingForAThirdOfASecond) {
    BuildReady();
    Hold("Right");
    RunSeconds(0.1);
    Hold("Right", false);
    RunSeconds(0.2);
    EXPECT_TRUE(body->isRightMove);
    RunSeconds(0.2);
    EXPECT_FALSE(body->isRightMove);
    const float x = player->transform()->position().x;
    EXPECT_NEAR(x, 0.8f, 0.06f);  // 0.1 s held + 0.3 s more, at 2 m/s
    // Once the step has run out, the player stays short of the side spot instead of drifting on to
    // it.
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(player->transform()->position().x, x);
}

TEST_F(PlayerMoveTest, CrouchNeedsRoomOverheadAndAJumpStandsUp) {
    engine::GameObject* roof = nullptr;
    BuildReady([&] {
        roof = engine::GameObject::Create("Roof");
        roof->layer = engine::Layers::NameToLayer("Scenery");
        // The underside hangs at 1.5 m, below the standing eye height of 1.75 m.
        roof->transform()->SetPosition({0.0f, 1.6f, 0.0f});
        roof->AddComponent<engine::BoxCollider>()->size = {4.0f, 0.2f, 4.0f};
        roof->SetActive(false);
    });
    body->mask = engine::Layers::GetMask({"Scenery"});
    auto press = [&](const char* button) {
        Hold(button);
        Run(1);
        Hold(button, false);
    };
    press("Crouch");
    RunSeconds(1.0);
    ASSERT_TRUE(body->crouching);
    EXPECT_FALSE(body->canrun);
    EXPECT_FLOAT_EQ(body->controller->height, body->crouchHeight);
    EXPECT_NEAR(body->mycamera->localPosition().y, body->cameralowposition, 0.02f);
    EXPECT_FLOAT_EQ(body->speed, body->crouchspeed);

    roof->SetActive(true);  // something low overhead: no standing up
    press("Crouch");
    RunSeconds(0.2);
    EXPECT_TRUE(body->crouching);

    roof->SetActive(false);
    Hold("Jump");
    float highest = 0.0f;
    // The peak is tracked frame by frame because the jump may already be over when the half second
    // ends.
    for (int i = 0; i < 30; ++i) {
        Run(1);
        highest = std::max(highest, player->transform()->position().y);
    }
    Hold("Jump", false);
    EXPECT_FALSE(body->crouching);
    EXPECT_GT(highest, 0.05f);
    RunSeconds(1.0);
    EXPECT_NEAR(body->mycamera->localPosition().y, body->camerahighposition, 0.02f);
}

TEST_F(PlayerMoveTest, DamageMessageHurtsAndDeathLosesTheMission) {
    BuildReady();
    player->SendMessage("Damage", 30.0f);
    EXPECT_FLOAT_EQ(body->hitpoints, 970.0f);
    body->IsShield = true;
    player->SendMessage("Damage", 30.0f);
    EXPECT_FLOAT_EQ(body->hitpoints, 970.0f);

    // The shield is still on here, yet a direct death empties the hit points.
    body->OnDeath();
    EXPECT_FLOAT_EQ(body->hitpoints, 0.0f);
    EXPECT_TRUE(rifle->myanimation->IsPlaying("Test.Hide"));  // the rifle goes down
    EXPECT_TRUE(controller->IsGameEnd);
    EXPECT_FALSE(controller->IsGameWin);
    EXPECT_EQ(controller->endReason, EndReason::Attacked);
}

}  // namespace
}  // namespace HX::test
