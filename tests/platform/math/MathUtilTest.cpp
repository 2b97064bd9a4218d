/*
 * Checks the scalar, vector and quaternion helpers against worked values, with angles in degrees.
 * Two helpers do much of the comparing: ExpectVec by component, and ExpectSameRotation through
 * Angle, so an error in Angle can show up in many rotation tests at once. The Euler tests build a
 * rotation with Euler, read it back with ToEuler and compare the angles or the rotation rebuilt
 * from them. The tests share no state, so their order does not matter.
 */
#include "platform/math/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math/Random.h"

namespace engine::math {
namespace {

// Checks the components one by one, so a failure names the axis that is off. The tolerance is
// absolute and does not grow with the size of the vector.
void ExpectVec(const Vec3& expected, const Vec3& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << "x";
    EXPECT_NEAR(expected.y, actual.y, tolerance) << "y";
    EXPECT_NEAR(expected.z, actual.z, tolerance) << "z";
}

// Same rotation (q and -q included), within a tolerance in degrees.
void ExpectSameRotation(const Quat& expected, const Quat& actual, float degrees = 0.01f) {
    // A NaN angle fails here too, because no comparison with NaN is true.
    EXPECT_LT(Angle(expected, actual), degrees);
}

// ---- Scalars ----

TEST(MathScalar, AngleHelpersTakeTheShortWayRound) {
    struct Case {
        float current, target, delta;
    };
    // From 10 to 350 the raw difference is 340, and taking off a full turn leaves -20. An exact
    // half turn could go either way; targets 180, -180 and 540 must all give +180, never -180.
    for (const Case& c : std::vector<Case>{{10, 350, -20},
                                           {350, 10, 20},
                                           {0, 180, 180},
                                           {0, -180, 180},
                                           {0, 540, 180},
                                           {-90, 90, 180},
                                           {720, 45, 45}}) {
        EXPECT_NEAR(c.delta, DeltaAngle(c.current, c.target), 1e-4f) << c.current << " -> " << c.target;
    }
    EXPECT_NEAR(0.0f, Repeat(LerpAngle(350, 10, 0.5f), 360), 1e-4f);
    // The result is not wrapped: 350 plus the full delta of 20 is 370, hence the 360 taken off
    // here and the Repeat above.
    EXPECT_NEAR(10.0f, LerpAngle(350, 10, 2.0f) - 360.0f, 1e-4f);  // t clamped
}

TEST(MathScalar, WrapIndexWrapsBothWaysAndRefusesAnEmptyRange) {
    struct Case {
        long long i;
        int count, expected;
    };
    // In C++ -7 % 3 is -1, so a negative remainder must be lifted by count to give 2. 2147483648
    // is one more than a 32-bit int holds, so narrowing the index before the modulo would give a
    // wrong answer. A count of zero or less has no valid index and yields -1.
    for (const Case c :
         {Case{0, 3, 0}, {4, 3, 1}, {-1, 3, 2}, {-7, 3, 2}, {2147483648LL, 3, 2}, {5, 0, -1}, {5, -2, -1}})
        EXPECT_EQ(WrapIndex(c.i, c.count), c.expected) << c.i << " of " << c.count;
}

TEST(MathScalar, RepeatAndPingPongWrap) {
    EXPECT_FLOAT_EQ(2.0f, Repeat(-1, 3));
    EXPECT_FLOAT_EQ(1.0f, Repeat(7, 3));
    EXPECT_FLOAT_EQ(0.0f, Repeat(6, 3));
    // A length of 2 makes a period of 4: 3 is on the way back and reads 4 - 3 = 1, 5 is 1 into the
    // next period, and -1 wraps to 3, which also reads 1.
    EXPECT_FLOAT_EQ(1.0f, PingPong(3, 2));
    EXPECT_FLOAT_EQ(1.0f, PingPong(5, 2));
    EXPECT_FLOAT_EQ(2.0f, PingPong(2, 2));
    EXPECT_FLOAT_EQ(1.0f, PingPong(-1, 2));
    // A tiny negative value must not come back as the length itself.
    float r = Repeat(-1e-9f, 360.0f);
    // Adding 360 to -1e-9 rounds to exactly 360 in float, so the wrap alone cannot keep the result
    // below the length.
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
}

TEST(MathScalar, LerpFamilyClampsWhereItSays) {
    EXPECT_FLOAT_EQ(15.0f, Lerp(10, 20, 0.5f));
    EXPECT_FLOAT_EQ(20.0f, Lerp(10, 20, 3.0f));
    EXPECT_FLOAT_EQ(40.0f, LerpUnclamped(10, 20, 3.0f));
    EXPECT_FLOAT_EQ(0.5f, InverseLerp(10, 20, 15));
    EXPECT_FLOAT_EQ(1.0f, InverseLerp(10, 20, 25));
    // A range of no width would divide by zero; the answer must be 0, even though 12 lies above
    // it.
    EXPECT_FLOAT_EQ(0.0f, InverseLerp(10, 10, 12));
    // A descending range works as well: (17.5 - 20) / (10 - 20) = 0.25.
    EXPECT_FLOAT_EQ(0.25f, InverseLerp(20, 10, 17.5f));
    EXPECT_FLOAT_EQ(3.0f, MoveTowards(0, 10, 3));
    EXPECT_FLOAT_EQ(10.0f, MoveTowards(0, 10, 30));
    EXPECT_FLOAT_EQ(7.0f, MoveTowards(10, 0, 3));
    EXPECT_EQ(5, Clamp(9, 0, 5));
    EXPECT_FLOAT_EQ(0.0f, Clamp01(-2.0f));
}

TEST(MathScalar, ApproximatelyIsRelativeAndHasAFloorNearZero) {
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_TRUE(Approximately(0.0f, 1e-7f));
    // A gap of 1e-4 is too much at 1, while 0.5 is accepted at a million, where it is relatively
    // far smaller.
    EXPECT_FALSE(Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(0.0f, 1e-5f));
}

TEST(MathScalar, SmoothDampSettlesWithoutOvershoot) {
    float value = 0.0f, velocity = 0.0f, previous = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {  // 2 s at 60 fps
        // The velocity variable carries the motion from frame to frame, so the same one must go
        // into each call.
        value = SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        EXPECT_GE(value, previous) << "frame " << frame;
        EXPECT_LE(value, 10.0f) << "frame " << frame;
        previous = value;
    }
    EXPECT_NEAR(10.0f, value, 0.01f);
    // A paused frame moves nothing.
    EXPECT_FLOAT_EQ(3.0f, SmoothDamp(3.0f, 10.0f, velocity, 0.3f, 0.0f));
    // The speed limit holds.
    float limited = 0.0f, v2 = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
        limited = SmoothDamp(limited, 100.0f, v2, 0.3f, 1.0f / 60.0f, 5.0f);
    // Sixty frames make one second, so a limit of 5 units per second allows at most 5 units of
    // travel, plus a little for rounding.
    EXPECT_LE(limited, 5.0f * 1.0f + 0.01f);
}

TEST(MathScalar, SmoothDampVectorReachesTarget) {
    Vec3 position(0.0f), velocity(0.0f);
    const Vec3 target(3, -4, 12);
    for (int frame = 0; frame < 180; ++frame)
        position = SmoothDamp(position, target, velocity, 0.25f, 1.0f / 60.0f);
    ExpectVec(target, position, 0.01f);
}

// ---- Vectors ----

TEST(MathVector, AnglesBetweenDirections) {
    EXPECT_NEAR(90.0f, Angle(Vec3(1, 0, 0), Vec3(0, 5, 0)), 1e-4f);
    EXPECT_NEAR(180.0f, Angle(Vec3(1, 0, 0), Vec3(-2, 0, 0)), 1e-4f);
    // A zero vector has no direction; the angle must be 0, not NaN.
    EXPECT_FLOAT_EQ(0.0f, Angle(Vec3(0.0f), Vec3(1, 0, 0)));
    // Nearly parallel vectors keep their small angle (acos of the dot would give 0 here).
    EXPECT_NEAR(0.0057296f, Angle(Vec3(1, 0, 0), Vec3(1, 1e-4f, 0)), 1e-6f);
    // From +X to -Z is a counter-clockwise quarter turn about +Y.
    EXPECT_NEAR(90.0f, SignedAngle(Vec3(1, 0, 0), Vec3(0, 0, -1), axis::Up), 1e-4f);
    EXPECT_NEAR(-90.0f, SignedAngle(Vec3(1, 0, 0), Vec3(0, 0, 1), axis::Up), 1e-4f);
}

TEST(MathVector, SafeHelpers) {
    ExpectVec(Vec3(0.0f), Normalize(Vec3(0.0f)));
    ExpectVec(Vec3(0.6f, 0.0f, -0.8f), Normalize(Vec3(3, 0, -4)));
    // The normal has length 2 on purpose. The dot product is 4, and it must be divided by the
    // squared length, also 4, to remove exactly (0, 2, 0).
    ExpectVec(Vec3(1, 0, 3), ProjectOnPlane(Vec3(1, 2, 3), Vec3(0, 2, 0)));
    ExpectVec(Vec3(1, 2, 3), ProjectOnPlane(Vec3(1, 2, 3), Vec3(0.0f)));
    EXPECT_FLOAT_EQ(5.0f, Distance(Vec3(1, 1, 1), Vec3(4, 5, 1)));
    ExpectVec(Vec3(2, 0, 0), MoveTowards(Vec3(0.0f), Vec3(10, 0, 0), 2.0f));
    // Only 0.5 is left, less than the step of 2, so the move must end on the target and not pass
    // it.
    ExpectVec(Vec3(10, 0, 0), MoveTowards(Vec3(9.5f, 0, 0), Vec3(10, 0, 0), 2.0f));
}

TEST(MathVector, SlerpTurnsDirectionAndBlendsLength) {
    Vec3 half = Slerp(Vec3(1, 0, 0), Vec3(0, 2, 0), 0.5f);
    // Length and direction blend separately: halfway between lengths 1 and 2 is 1.5, and half of
    // 90 degrees is 45. A straight blend would give (0.5, 1, 0), about 1.118 long and 63 degrees
    // round.
    EXPECT_NEAR(1.5f, glm::length(half), 1e-5f);
    EXPECT_NEAR(45.0f, Angle(half, Vec3(1, 0, 0)), 1e-3f);
    // Opposite directions still pass through a perpendicular, never through zero.
    Vec3 across = Slerp(Vec3(1, 0, 0), Vec3(-1, 0, 0), 0.5f);
    EXPECT_NEAR(1.0f, glm::length(across), 1e-5f);
    EXPECT_NEAR(90.0f, Angle(across, Vec3(1, 0, 0)), 1e-3f);
    ExpectVec(Vec3(0, 2, 0), Slerp(Vec3(1, 0, 0), Vec3(0, 2, 0), 4.0f));
}

// ---- Rotations: the convention ----

TEST(MathConvention, AxesAndPositiveTurns) {
    // The quaternion constructor takes w first, so this is the identity.
    ExpectVec(Vec3(0, 0, -1), Forward(Quat(1, 0, 0, 0)));
    ExpectVec(Vec3(-1, 0, 0), Forward(Euler(0, 90, 0)));  // yaw +90: forward to -X
    ExpectVec(Vec3(0, 1, 0), Forward(Euler(90, 0, 0)));   // pitch +90: looking up
    ExpectVec(Vec3(0, 1, 0), Right(Euler(0, 0, 90)));     // roll +90: right to up
    ExpectVec(Vec3(-1, 0, 0), AngleAxis(90, axis::Up) * axis::Forward);
}

// Each case combines two turns whose order matters, so a swapped order lands on a different
// vector. In the last one the right axis is rolled to +Y and then pitched by 30 degrees, to about
// (0, 0.866, 0.5).
TEST(MathConvention, RollThenPitchThenYaw) {
    // Pitch first, then yaw about world up: still looking straight up. (Yaw first would give -X.)
    ExpectVec(Vec3(0, 1, 0), Forward(Euler(90, 90, 0)));
    // Roll first, then yaw: the right axis rolled to +Y stays there. (Roll last would give -Z.)
    ExpectVec(Vec3(0, 1, 0), Right(Euler(0, 90, 90)));
    // Roll first, then pitch tips the rolled right axis back. (Roll last would leave it at +Y.)
    ExpectVec(Vec3(0, std::cos(30 * Deg2Rad), std::sin(30 * Deg2Rad)), Right(Euler(30, 0, 90)));
}

TEST(MathEuler, ToEulerRoundTripsATableOfAngles) {
    // Keep each pitch strictly between -90 and 90. A pitch of 100 is the same rotation as a pitch
    // of 80 with yaw and roll both turned by 180, so such an entry need not come back as written.
    const std::vector<Vec3> table = {
        {0, 0, 0},      {10, 0, 0},       {0, 10, 0},    {0, 0, 10},      {-30, 0, 0},
        {30, 45, 60},   {-45, 120, -170}, {89, 10, 20},  {-89, 200, 300}, {5, 359, 1},
        {60, -90, 180}, {-10, 180, -180}, {45, 270, 90}, {0, 0.5f, 0},    {15.25f, 33.5f, 47.75f}};
    for (const Vec3& angles : table) {
        const Vec3 back = ToEuler(Euler(angles));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // DeltaAngle compares modulo a full turn: -30 comes back as 330, which a plain
            // difference would report as 360 off.
            EXPECT_NEAR(0.0f, DeltaAngle(angles[i], back[i]), 2e-3f)
                << "angles (" << angles.x << ", " << angles.y << ", " << angles.z << ") axis " << i;
        }
    }
}

TEST(MathEuler, GimbalLockPutsTheWholeTurnIntoYaw) {
    // Pitch +90: yaw and roll act on the same axis; only their difference matters.
    Vec3 up = ToEuler(Euler(90, 30, 40));
    EXPECT_NEAR(90.0f, up.x, 1e-3f);
    // With roll forced to 0, yaw takes 30 - 40 = -10, which wraps to 350.
    EXPECT_NEAR(350.0f, up.y, 1e-2f);
    EXPECT_FLOAT_EQ(0.0f, up.z);
    ExpectSameRotation(Euler(90, 30, 40), Euler(up));
    // Pitch -90: their sum matters.
    Vec3 down = ToEuler(Euler(-90, 30, 40));
    EXPECT_NEAR(270.0f, down.x, 1e-3f);
    // Here yaw takes 30 + 40 = 70, and the pitch of -90 reads as 270.
    EXPECT_NEAR(70.0f, down.y, 1e-2f);
    EXPECT_FLOAT_EQ(0.0f, down.z);
    ExpectSameRotation(Euler(-90, 30, 40), Euler(down));
    // Just short of the lock the pitch is kept, not snapped to 90.
    Vec3 near = ToEuler(Euler(89.9f, 30, 40));
    EXPECT_NEAR(89.9f, near.x, 1e-3f);
    ExpectSameRotation(Euler(89.9f, 30, 40), Euler(near));
}

TEST(MathEuler, AnyRotationSurvivesTheRoundTrip) {
    // The fixed seed makes the case number in a failure message enough to reproduce it.
    Random random(7);
    for (int i = 0; i < 2000; ++i) {
        Vec3 axisOfTurn = random.NextOnUnitSphere();
        Quat q = AngleAxis(random.NextRange(-360.0f, 360.0f), axisOfTurn);
        Vec3 angles = ToEuler(q);
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(angles[k], 0.0f);
            ASSERT_LT(angles[k], 360.0f);
        }
        // Compares rotations, not angles, since different triples can describe the same turn.
        ASSERT_LT(Angle(q, Euler(angles)), 0.02f) << "case " << i;
    }
}

// ---- Rotations: helpers ----

TEST(MathRotation, LookRotationPointsForwardAlongTheDirection) {
    const std::vector<Vec3> directions = {{0, 0, -1}, {1, 0, 0},     {0, 0, 1},
                                          {1, 1, 1},  {-3, 0.5f, 2}, {0, -1, 0.01f}};
    for (const Vec3& d : directions) {
        Quat q = LookRotation(d, axis::Up);
        // The directions are not all of unit length, so LookRotation has to normalise them itself.
        ExpectVec(glm::normalize(d), Forward(q), 1e-5f);
        EXPECT_NEAR(0.0f, glm::dot(Up(q), Forward(q)), 1e-5f);
        EXPECT_GE(glm::dot(Up(q), axis::Up), -1e-5f) << "up turned upside down";
        EXPECT_NEAR(0.0f, Right(q).y, 1e-5f) << "horizon stays level";
    }
    ExpectSameRotation(Quat(1, 0, 0, 0), LookRotation(axis::Forward));
    // A yaw of +90 faces -X, so facing +X takes 270.
    ExpectSameRotation(Euler(0, 270, 0), LookRotation(Vec3(1, 0, 0)));
    // Looking straight up still gives a valid rotation.
    Quat up = LookRotation(Vec3(0, 1, 0), axis::Up);
    // Direction and up are parallel here, so their cross product vanishes and cannot supply a
    // right axis. The roll is left open; only the forward direction is pinned.
    ExpectVec(Vec3(0, 1, 0), Forward(up));
    EXPECT_FALSE(std::isnan(up.w));
    ExpectSameRotation(Quat(1, 0, 0, 0), LookRotation(Vec3(0.0f)));
}

TEST(MathRotation, FromToRotationTurnsOneDirectionOntoAnother) {
    struct Case {
        Vec3 from, to;
    };
    for (const Case& c : std::vector<Case>{{{1, 0, 0}, {0, 1, 0}},
                                           {{0, 0, -1}, {0, 0, -3}},
                                           {{1, 0, 0}, {-1, 0, 0}},
                                           {{0, 2, 0}, {0, -1, 0}},
                                           {{1, 2, 3}, {-3, 1, 0.5f}}}) {
        // For opposite directions any perpendicular axis will do, so the check is where the first
        // direction lands, not which quaternion did it.
        ExpectVec(glm::normalize(c.to), FromToRotation(c.from, c.to) * glm::normalize(c.from), 1e-5f);
    }
    ExpectSameRotation(Quat(1, 0, 0, 0), FromToRotation(Vec3(0.0f), Vec3(1, 0, 0)));
}

TEST(MathRotation, AngleInverseAndRotateTowards) {
    const Quat identity(1, 0, 0, 0);
    const Quat turned = AngleAxis(30, axis::Right);
    EXPECT_NEAR(30.0f, Angle(identity, turned), 1e-3f);
    EXPECT_NEAR(0.0f, Angle(turned, -turned), 1e-3f);  // same rotation
    ExpectSameRotation(identity, turned * Inverse(turned));
    ExpectSameRotation(identity, AngleAxis(45, Vec3(0.0f)));

    const Quat target = AngleAxis(100, axis::Up);
    Quat step = RotateTowards(identity, target, 40);
    EXPECT_NEAR(40.0f, Angle(identity, step), 1e-2f);
    EXPECT_NEAR(60.0f, Angle(step, target), 1e-2f);
    // Only 60 degrees remain, so a step of 90 must stop at the target.
    ExpectSameRotation(target, RotateTowards(step, target, 90));
}

TEST(MathRotation, SlerpAndLerpTakeTheShortestPath) {
    const Quat a(1, 0, 0, 0);
    const Quat b = AngleAxis(90, axis::Up);
    ExpectSameRotation(AngleAxis(45, axis::Up), Slerp(a, b, 0.5f));
    // Without flipping the sign of one end, the halfway point would be a turn of 135 degrees the
    // other way.
    ExpectSameRotation(AngleAxis(45, axis::Up), Slerp(a, -b, 0.5f));  // -b is the same rotation
    ExpectSameRotation(AngleAxis(45, axis::Up), Lerp(a, -b, 0.5f));
    ExpectSameRotation(b, Slerp(a, b, 5.0f));  // t clamped
    ExpectSameRotation(AngleAxis(135, axis::Up), SlerpUnclamped(a, b, 1.5f));
    // Blending unit quaternions by component shortens them, so Lerp has to normalise its result.
    EXPECT_NEAR(1.0f, glm::length(Lerp(a, b, 0.3f)), 1e-5f);
}

}  // namespace
}  // namespace engine::math
