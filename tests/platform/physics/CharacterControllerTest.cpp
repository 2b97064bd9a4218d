// The capsule mover: terrain, steps, walls, ledges, slopes and crouching.

#include <cmath>

#include "platform/physics/PhysicsTestSupport.h"
#include "platform/time/Time.h"

using namespace engine;
using physicstest::PhysicsFixture;

namespace {

class CharacterControllerTest : public PhysicsFixture {
  protected:
    CharacterController* Walker(Vec3 feet) {
        auto* go = GameObject::Create("Player");
        go->layer = Layers::NameToLayer("Player");
        go->transform()->SetPosition(feet);
        auto* cc = go->AddComponent<CharacterController>();
        cc->height = 2.0f;
        cc->radius = 0.4f;
        cc->center = Vec3(0, 1, 0);
        return cc;
    }
    // The player's own way of walking: horizontal speed, gravity while airborne.
    struct Walk {
        float fall = 0.0f;
        void Step(CharacterController& cc, Vec3 speed, float dt = 1.0f / 60.0f) {
            if (!cc.isGrounded())
                fall -= 20.0f * dt;
            else
                fall = std::min(fall, -1.0f);
            cc.Move((speed + Vec3(0, fall, 0)) * dt);
        }
    };
    static float Feet(const CharacterController& cc) { return cc.transform()->position().y; }
};

}  // namespace

TEST_F(CharacterControllerTest, WalksOverRollingTerrainWithoutSinking) {
    auto height = [](float x, float z) { return 2.0f * std::sin(x * 0.25f) + 1.5f * std::cos(z * 0.2f); };
    TerrainCollider* terrain = Terrain(height, 60, 1.0f, Vec3(-30, 0, -30));
    CharacterController* cc = Walker(Vec3(-20, 6, -20));
    Walk walk;
    int grounded = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        walk.Step(*cc, Vec3(2.5f, 0, 2.5f));
        const Vec3 p = cc->transform()->position();
        const float ground = terrain->terrain->HeightAt(p.x, p.z);
        ASSERT_GT(p.y, ground - 0.1f) << "sank at frame " << i;
        if (cc->isGrounded()) {
            ++grounded;
            EXPECT_LT(p.y, ground + 0.25f) << "floating at frame " << i;
        }
    }
    EXPECT_GT(grounded, 60 * 7);
    // It covered the ground: 2.5 m/s along both axes for eight seconds, less a little on the hills.
    EXPECT_GT(cc->transform()->position().x, -1.0f);
    EXPECT_GT(cc->transform()->position().z, -1.0f);
}

TEST_F(CharacterControllerTest, ClimbsAStepButNotAWall) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    Box("Step", Vec3(3, 0.125f, 0), Vec3(2, 0.25f, 10));  // 25 cm: under the step offset
    Box("Wall", Vec3(3, 1.5f, 6), Vec3(2, 3, 2));         // 3 m: a wall
    CharacterController* stepper = Walker(Vec3(0, 0.05f, 0));
    Walk a;
    for (int i = 0; i < 60; ++i) a.Step(*stepper, Vec3(3, 0, 0));  // to x = 3, on the step
    EXPECT_NEAR(stepper->transform()->position().x, 3.0f, 0.1f);
    EXPECT_NEAR(Feet(*stepper), 0.25f, 0.05f);
    EXPECT_TRUE(stepper->isGrounded());

    CharacterController* blocked = Walker(Vec3(0, 0.05f, 6));
    blocked->gameObject()->name = "Blocked";
    Walk b;
    uint8_t flags = 0;
    for (int i = 0; i < 90; ++i) {
        b.Step(*blocked, Vec3(3, 0, 0));
        flags |= blocked->collisionFlags();
    }
    // Stops against the wall's face at x = 2, its radius away, and stays on the floor.
    EXPECT_NEAR(blocked->transform()->position().x, 2.0f - 0.4f, 0.05f);
    EXPECT_NEAR(Feet(*blocked), 0.0f, 0.05f);
    EXPECT_TRUE(flags & kCollidedSides);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallHitAtAnAngle) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    Box("Wall", Vec3(2, 1.5f, 0), Vec3(1, 3, 20));
    CharacterController* cc = Walker(Vec3(0, 0.05f, 0));
    Walk w;
    for (int i = 0; i < 60; ++i) w.Step(*cc, Vec3(2, 0, 2));
    const Vec3 p = cc->transform()->position();
    EXPECT_NEAR(p.x, 1.5f - 0.4f, 0.05f);
    EXPECT_GT(p.z, 1.5f);  // kept going along the wall
}

TEST_F(CharacterControllerTest, GroundedFlagDropsWhenWalkingOffALedge) {
    Box("Ground", Vec3(0, -5.5f, 0), Vec3(40, 1, 40));
    Box("Ledge", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));  // top at 0, edge at x = 2, floor 5 m below
    CharacterController* cc = Walker(Vec3(0, 0.05f, 0));
    Walk w;
    for (int i = 0; i < 5; ++i) w.Step(*cc, Vec3(0));
    ASSERT_TRUE(cc->isGrounded());
    int leftAt = -1;
    for (int i = 0; i < 120 && leftAt < 0; ++i) {
        w.Step(*cc, Vec3(3, 0, 0));
        if (!cc->isGrounded()) leftAt = i;
    }
    ASSERT_GE(leftAt, 0) << "never left the ground";
    // It leaves once its axis is past the edge (its round bottom rolls over it), not before.
    EXPECT_GT(cc->transform()->position().x, 2.0f);
    EXPECT_LT(cc->transform()->position().x, 2.0f + 0.4f + 0.1f);
    for (int i = 0; i < 30; ++i) w.Step(*cc, Vec3(3, 0, 0));
    for (int i = 0; i < 90; ++i) w.Step(*cc, Vec3(0));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(*cc), -5.0f, 0.05f);
}

TEST_F(CharacterControllerTest, SteepSlopeActsAsAWall) {
    // 30° is walkable under the 45° limit; 60° is not.
    auto ramp = [](float slopeDegrees) {
        return [t = std::tan(slopeDegrees * 3.14159265f / 180.0f)](float x, float) {
            return x > 0.0f ? x * t : 0.0f;
        };
    };
    struct Case {
        float slope;
        bool climbs;
    };
    for (const Case c : {Case{30.0f, true}, Case{60.0f, false}}) {
        FrameLoop::Reset();
        SceneManager::CreateScene("Slope");
        Terrain(ramp(c.slope), 40, 0.5f, Vec3(-10, 0, -10));
        CharacterController* cc = Walker(Vec3(-2, 0.05f, 0));
        Walk w;
        for (int i = 0; i < 120; ++i) w.Step(*cc, Vec3(2, 0, 0));
        if (c.climbs) {
            EXPECT_GT(Feet(*cc), 1.0f) << c.slope;
        } else {
            EXPECT_LT(Feet(*cc), 0.5f) << c.slope;
        }
    }
}

TEST_F(CharacterControllerTest, CrouchingLowersTheCapsuleAtOnce) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    CharacterController* cc = Walker(Vec3(0, 0.05f, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 10.0f, Layers::GetMask({"Player"})));
    EXPECT_NEAR(hit.point.y, 2.05f, 0.01f);
    cc->height = 1.0f;
    cc->center = Vec3(0, 0.5f, 0);
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 10.0f, Layers::GetMask({"Player"})));
    EXPECT_NEAR(hit.point.y, 1.05f, 0.01f);
    // Standing up again under a low roof is blocked by the roof, not by a stuck capsule.
    Box("Roof", Vec3(0, 1.6f, 0), Vec3(4, 0.2f, 4));
    Walk w;
    for (int i = 0; i < 10; ++i) w.Step(*cc, Vec3(0));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(
        Physics::Raycast(cc->transform()->position(), Vec3(0, 1, 0), 2.2f, Layers::GetMask({"Default"})));
}

TEST_F(CharacterControllerTest, VelocityIsTheActualDisplacementPerSecond) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    CharacterController* cc = Walker(Vec3(0, 0.02f, 0));
    Frames(1);  // a frame so that the frame time is set
    Walk w;
    const float dt = static_cast<float>(Time::deltaTime());
    for (int i = 0; i < 10; ++i) w.Step(*cc, Vec3(4, 0, 0), dt);
    EXPECT_NEAR(cc->velocity().x, 4.0f, 0.05f);
    EXPECT_NEAR(cc->velocity().y, 0.0f, 0.05f);
}
