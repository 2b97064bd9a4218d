// The look controls through fingers dragged over the HUD's look area: yaw and pitch limits, the
// slower look while aiming, the smoothing, and the forced look at an attacking animal.

#include "platform/math/MathUtil.h"
#include "player/PlayerFixture.h"

namespace HX::test {
namespace {

class LookTest : public PlayerTest {
  protected:
    // Degrees the body has turned right from its start facing.
    float BodyYawRight() const {
        const engine::Vec3 f = player->transform()->forward();
        return std::atan2(f.x, -f.z) * engine::math::Rad2Deg;
    }
};

struct YawCase {
    const char* name;
    bool aiming;
    float pixels;    // dragged right in one frame
    float rotation;  // the target yaw after the frame
};

class LookYawTest : public LookTest, public ::testing::WithParamInterface<YawCase> {};

// 100 px right turn 60 degrees at full speed, clamped to the 45 degree range; a third of that
// while aiming. The body follows with a smoothing of 12.5 x frame time.
TEST_P(LookYawTest, DragTurnsTheBodyWithinItsRange) {
    const YawCase c = GetParam();
    BuildReady();
    if (c.aiming) Hold("Aim");
    engine::Vec2 finger = BeginDrag();
    ASSERT_TRUE(UITouch::isTouch);
    ASSERT_NEAR(BodyYawRight(), 0.0f, 1e-3f);
    finger.x += c.pixels;
    Finger(SDL_FINGERMOTION, finger);
    Run(1);
    EXPECT_NEAR(yaw->rotationX, c.rotation, 1e-3f);
    EXPECT_NEAR(BodyYawRight(), c.rotation * 12.5f / 60.0f, 0.05f);
    EXPECT_EQ(yaw->totalOffsetX, 0.0f);  // no kick configured
    Run(1);                              // the finger rests: no further turn
    EXPECT_NEAR(yaw->rotationX, c.rotation, 1e-3f);
    RunSeconds(1.0);
    EXPECT_NEAR(BodyYawRight(), c.rotation, 0.05f);
    Finger(SDL_FINGERUP, finger);
    Run(1);
    EXPECT_FALSE(UITouch::isTouch);
}

INSTANTIATE_TEST_SUITE_P(Look, LookYawTest,
                         ::testing::Values(YawCase{"FullSpeedClamped", false, 100.0f, 45.0f},
                                           YawCase{"Aiming", true, 100.0f, 20.0f},
                                           YawCase{"LeftWithinRange", false, -50.0f, -30.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fresh drag turns from its first pixel: small corrections through the scope are a few pixels,
// under the UI's drag threshold, and used to be swallowed.
TEST_F(LookTest, ANewDragTurnsFromItsFirstPixel) {
    struct Case {
        bool aiming;
        float pixels;    // one motion right, right after the finger went down
        float rotation;  // the target yaw after it
    };
    BuildReady();
    for (const Case& c : {Case{false, 6.0f, 3.6f}, Case{false, 14.0f, 8.4f}, Case{true, 6.0f, 1.2f},
                          Case{true, 1.0f, 0.2f}}) {
        yaw->UpdateOrignalRotation();
        if (c.aiming) Hold("Aim");
        engine::Vec2 finger{900.0f, 500.0f};
        Finger(SDL_FINGERDOWN, finger);
        Run(1);
        EXPECT_FALSE(UITouch::isTouch);  // a press alone is not a drag
        finger.x += c.pixels;
        Finger(SDL_FINGERMOTION, finger);
        Run(1);
        EXPECT_TRUE(UITouch::isTouch);
        EXPECT_NEAR(yaw->rotationX, c.rotation, 1e-3f) << c.pixels << (c.aiming ? " aiming" : "");
        Finger(SDL_FINGERUP, finger);
        Run(1);
        if (c.aiming) Hold("Aim", false);
    }
}

TEST_F(LookTest, StoredYawPastAFullTurnWrapsBackIntoRange) {
    BuildReady();
    yaw->rotationX = 370.0f;
    Run(1);
    EXPECT_FLOAT_EQ(yaw->rotationX, 10.0f);
    EXPECT_FLOAT_EQ(playerrotate::ClampAngle(-400.0f, -45.0f, 45.0f), -40.0f);
}

TEST_F(LookTest, PitchStopsAtSeventyDegreesUpAndDown) {
    BuildReady();
    engine::Vec2 finger = BeginDrag();
    finger.y += 200.0f;  // dragging up looks up
    Finger(SDL_FINGERMOTION, finger);
    Run(1);
    EXPECT_NEAR(pitch->rotationY, 70.0f, 0.02f);  // plus a trace of idle sway
    finger.y -= 500.0f;
    Finger(SDL_FINGERMOTION, finger);
    Run(1);
    EXPECT_NEAR(pitch->rotationY, -70.0f, 0.02f);
    RunSeconds(1.0);
    const float down = pitch->transform()->forward().y;
    EXPECT_NEAR(down, -std::sin(70.0f * engine::math::Deg2Rad), 0.01f);
}

TEST_F(LookTest, AttackingAnimalAboveTurnsTheViewUpAndHoldsItAgainstDrags) {
    BuildReady();
    engine::GameObject* bear = engine::GameObject::Create("Bear");
    bear->transform()->SetPosition({5.0f, 10.0f, -10.0f});
    body->LookAtEnemy(bear->transform());
    // Up toward a point a metre above the bear: positive pitch.
    const float expected = std::atan2(10.0f + 1.0f - kEye, std::sqrt(125.0f)) * engine::math::Rad2Deg;
    EXPECT_NEAR(pitch->rotationY, expected, 1e-3f);
    EXPECT_TRUE(yaw->climb);

    // One frame's drag and what it did to the pitch (the idle sway adds a few thousandths).
    engine::Vec2 finger = BeginDrag();
    auto drag = [&](engine::Vec2 step) {
        const float before = pitch->rotationY;
        finger += step;
        Finger(SDL_FINGERMOTION, finger);
        Run(1);
        return pitch->rotationY - before;
    };
    EXPECT_NEAR(drag({30.0f, 50.0f}), 0.0f, 0.01f);  // vertical drags wait for 2 s
    EXPECT_EQ(yaw->rotationX, 0.0f);                 // the forced look holds the yaw for 1 s
    RunSeconds(1.0);
    // The body faces the bear; the yaw range is centred there afterwards.
    EXPECT_NEAR(BodyYawRight(), std::atan2(5.0f, 10.0f) * engine::math::Rad2Deg, 0.5f);
    EXPECT_FALSE(yaw->climb);
    EXPECT_NEAR(drag({10.0f, 10.0f}), 0.0f, 0.01f);
    EXPECT_NEAR(yaw->rotationX, 6.0f, 1e-3f);  // horizontal drags turn again after 1 s

    RunSeconds(1.0);  // 2 s after the forced look, drags tilt again
    EXPECT_NEAR(drag({0.0f, 10.0f}), 6.0f, 0.01f);
}

}  // namespace
}  // namespace HX::test
