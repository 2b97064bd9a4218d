// Rigid bodies: gravity, forces, bounces, rest; static scenery asleep.

#include <algorithm>

#include "platform/physics/PhysicsTestSupport.h"

using namespace engine;
using physicstest::PhysicsFixture;

namespace {

// The tests read velocity in two ways: straight after an impulse or velocity change, with no step
// in between, and after frames or steps have integrated it.
class PhysicsBodyTest : public PhysicsFixture {
  protected:
    // Gives a cube 0.2 m on a side, so its centre rests 0.1 m above whatever it lands on. Gravity
    // stays on unless the test clears it.
    static Rigidbody* Body(const std::string& name, Vec3 pos, float mass = 1.0f) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        auto* box = go->AddComponent<BoxCollider>();
        box->size = Vec3(0.2f);
        return rb;
    }
};

}  // namespace

TEST_F(PhysicsBodyTest, EjectedShellFallsBouncesAndComesToRest) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    auto* go = GameObject::Create("Shell");
    go->transform()->SetPosition(Vec3(0, 1.5f, 0));
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = 0.02f;
    rb->bounciness = 0.6f;
    auto* shape = go->AddComponent<CapsuleCollider>();
    shape->radius = 0.01f;
    shape->height = 0.06f;
    // Direction 0 lays the capsule along X, so at rest its centre is one radius, 0.01 m, above the
    // ground. The final height check relies on this.
    shape->direction = 0;
    // 0.02 N·s on 0.02 kg gives 1 m/s both sideways and upwards, so the mass has to be set before
    // the kick.
    rb->AddForce(Vec3(0.02f, 0.02f, 0.0f), ForceMode::Impulse);  // the ejection kick

    float lowest = 10.0f, bounceTop = -10.0f;
    bool touched = false, rose = false;
    float last = go->transform()->position().y;
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        const float y = go->transform()->position().y;
        if (y < 0.05f) touched = true;
        if (touched) {
            lowest = std::min(lowest, y);
            // Compares with the previous frame, and only after contact, so the upward part of the
            // kick does not count as a bounce. The 1e-4 margin ignores resting jitter.
            if (y > last + 1e-4f) rose = true;
            bounceTop = std::max(bounceTop, y);
        }
        last = y;
    }
    EXPECT_TRUE(touched);
    EXPECT_TRUE(rose) << "no bounce";
    EXPECT_GT(lowest, -0.02f) << "fell through the ground";
    EXPECT_NEAR(go->transform()->position().y, 0.01f, 0.01f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_GT(go->transform()->position().x, 0.0f) << "the kick pushed it sideways";
}

TEST_F(PhysicsBodyTest, GravityAndForcesInWorldAndOwnAxes) {
    Rigidbody* falling = Body("Falling", Vec3(0, 100, 0));
    Rigidbody* floating = Body("Floating", Vec3(10, 100, 0), 2.0f);
    floating->useGravity = false;
    Frames(60);  // one second: 50 fixed steps
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
    // The tolerance leaves room for stepping error: 50 steps of 0.02 s that update velocity before
    // position drop 5.00 m, against 4.905 m from the formula.
    EXPECT_NEAR(falling->transform()->position().y, 100.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(floating->transform()->position().y, 100.0f, 1e-4f);

    // An impulse of 4 N·s on 2 kg gives 2 m/s; a velocity change ignores the mass.
    floating->AddForce(Vec3(4, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(floating->velocity().x, 2.0f, 1e-4f);
    floating->AddForce(Vec3(0, 0, 3), ForceMode::VelocityChange);
    EXPECT_NEAR(floating->velocity().z, 3.0f, 1e-4f);
    floating->SetVelocity(Vec3(0));

    // A steady force: 2 N on 2 kg for one second gives 1 m/s.
    for (int i = 0; i < 50; ++i) {
        // The force is added again before each step. Each one contributes 2 / 2 * 0.02 = 0.02 m/s,
        // and 50 of them make 1 m/s. The velocity was zeroed first so the earlier pushes do not
        // add to the sum.
        floating->AddForce(Vec3(2, 0, 0));
        Physics::Simulate(0.02f);
    }
    EXPECT_NEAR(floating->velocity().x, 1.0f, 1e-3f);
    floating->SetVelocity(Vec3(0));

    // In its own axes: turned a quarter about Y, its forward (-Z) points along world -X.
    floating->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    floating->AddRelativeForce(Vec3(0, 0, -2), ForceMode::Impulse);
    EXPECT_NEAR(floating->velocity().x, -1.0f, 1e-3f);
    EXPECT_NEAR(floating->velocity().z, 0.0f, 1e-3f);
}

TEST_F(PhysicsBodyTest, ForceOffCentreTurnsTheBodyAndTorqueSpinsIt) {
    Rigidbody* a = Body("A", Vec3(0, 0, 0));
    Rigidbody* b = Body("B", Vec3(5, 0, 0));
    a->useGravity = b->useGravity = false;
    // A push along X above the centre turns it about -Z.
    a->AddForceAtPosition(Vec3(1, 0, 0), Vec3(0, 0.1f, 0), ForceMode::Impulse);
    // The arm (0, 0.1, 0) crossed with the push (1, 0, 0) gives (0, 0, -0.1), hence the negative
    // spin about Z.
    EXPECT_GT(a->velocity().x, 0.0f);
    EXPECT_LT(a->angularVelocity().z, 0.0f);
    b->AddTorque(Vec3(0, 1, 0), ForceMode::VelocityChange);
    EXPECT_NEAR(b->angularVelocity().y, 1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(b->velocity()), 0.0f, 1e-6f);
    // No step has run since the first torque, so the body is still unrotated and its own X is the
    // world's X.
    b->AddRelativeTorque(Vec3(1, 0, 0), ForceMode::Impulse);
    EXPECT_GT(b->angularVelocity().x, 0.0f);
}

TEST_F(PhysicsBodyTest, StaticSceneryStaysAsleep) {
    // Lays 20 rocks to a row, 3 m apart, in 15 rows; i = 21 lands at (3, 0, 3). Rock 0 sits right
    // under the shell.
    for (int i = 0; i < 300; ++i) Box("Rock", Vec3(i % 20 * 3.0f, 0, i / 20 * 3.0f), Vec3(1));
    Rigidbody* rb = Body("Shell", Vec3(0, 3, 0));
    Frames(2);
    EXPECT_EQ(Physics::colliderCount(), 301);
    // Only the falling body is worked on.
    EXPECT_EQ(Physics::activeObjectCount(), 1);
    Frames(300);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(Physics::activeObjectCount(), 0);
    // Waking it makes it fall again (it was resting on the rock below).
    rb->transform()->SetPosition(Vec3(1.5f, 5, 1.5f));
    // The new spot lies in the gap between rocks, which reach only 0.5 m from their centres, so
    // nothing holds the body up.
    Frames(10);
    EXPECT_LT(rb->transform()->position().y, 5.0f);
}

TEST_F(PhysicsBodyTest, TemplateCopiesGetTheirOwnBodies) {
    Rigidbody* original = Body("Shell", Vec3(0, 10, 0));
    original->useGravity = false;
    GameObject* copy = Instantiate(*original->gameObject(), Vec3(5, 10, 0), Quat(1, 0, 0, 0));
    auto* rb = copy->GetComponent<Rigidbody>();
    ASSERT_NE(rb, original);
    rb->AddForce(Vec3(0, 1, 0), ForceMode::VelocityChange);
    Frames(30);
    EXPECT_NEAR(original->transform()->position().y, 10.0f, 1e-4f);
    // Half a second at 1 m/s lifts the copy to about 10.5. This also shows that useGravity was
    // copied, since with gravity on it would have ended below 10.
    EXPECT_GT(copy->transform()->position().y, 10.2f);
    EXPECT_NEAR(copy->transform()->position().x, 5.0f, 1e-4f);
}
