/*
 * Checks how a camera maps world points to screen pixels and back, how its pixel size follows the
 * viewport rectangle and the screen, and which cameras are listed and in what order. The fixture
 * resets the frame loop and sets a 1280 by 720 screen before each test, and the expected pixel
 * values are worked out from that size. Cameras come from one helper that places them and turns
 * them about the up axis; with no turn they look along negative z.
 */
#include <gtest/gtest.h>

#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/time/FrameLoop.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameLoop::Reset();
        // The screen size is shared state and one test changes it to 800 by 600, so it has to be
        // set again each time.
        Screen::SetSize(1280, 720);
    }
    void TearDown() override { FrameLoop::Reset(); }

    static Camera* Make(Vec3 pos, float yawDegrees = 0.0f) {
        auto* go = GameObject::Create("cam");
        go->transform()->SetPosition(pos);
        go->transform()->SetRotation(math::AngleAxis(yawDegrees, axis::Up));
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, WorldToScreenPutsTheViewAxisAtTheCentreAndUpIsUp) {
    Camera* cam = Make({1, 2, 3});
    const Vec3 centre = cam->WorldToScreenPoint({1, 2, -7});
    EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // A point above the axis lands above the centre (screen y grows upwards), one to the right
    // to the right.
    EXPECT_GT(cam->WorldToScreenPoint({1, 3, -7}).y, 360.0f);
    EXPECT_GT(cam->WorldToScreenPoint({2, 2, -7}).x, 640.0f);
    // The top edge of the view at 10 m: tan(30 degrees) * 10 above the axis.
    EXPECT_NEAR(cam->WorldToScreenPoint({1, 2 + 10 * std::tan(glm::radians(30.0f)), -7}).y, 720.0f, 0.05f);
    // Behind the camera: negative z.
    EXPECT_LT(cam->WorldToScreenPoint({1, 2, 10}).z, 0.0f);
}

TEST_F(CameraTest, ScreenPointToRayAndBackRoundTrip) {
    Camera* cam = Make({0, 1, 0}, 30.0f);
    cam->fieldOfView = 40.0f;
    const struct { float x, y; } points[] = {{640, 360}, {0, 0}, {1279, 719}, {100, 600}};
    for (const auto& p : points) {
        const Ray ray = cam->ScreenPointToRay({p.x, p.y, 0});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const Vec3 world = ray.GetPoint(25.0f);
        const Vec3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, p.x, 0.05f);
        EXPECT_NEAR(back.y, p.y, 0.05f);
        // The depth passed is the one WorldToScreenPoint gave, not 25: depth runs along the view
        // axis, while 25 m was measured along the ray, so away from the centre the two differ.
        const Vec3 again = cam->ScreenToWorldPoint({p.x, p.y, back.z});
        EXPECT_NEAR(glm::distance(again, world), 0.0f, 1e-3f);
    }
    // The centre ray is the camera's forward.
    const Ray centre = cam->ScreenPointToRay({640, 360, 0});
    EXPECT_NEAR(glm::dot(centre.direction, cam->transform()->forward()), 1.0f, 1e-5f);
}

TEST_F(CameraTest, PixelSizeFollowsTheViewportRectAndTheScreen) {
    Camera* cam = Make({0, 0, 0});
    EXPECT_EQ(cam->pixelWidth(), 1280);
    EXPECT_EQ(cam->pixelHeight(), 720);
    // Fractions of the screen as x, y, width, height: x = 0.5 * 1280 = 640 and y = 0.25 * 720 =
    // 180. The viewport's centre is then at 640 + 640 / 2 = 960 across the whole screen.
    cam->rect = {0.5f, 0.25f, 0.5f, 0.5f};
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_EQ(cam->pixelHeight(), 360);
    const RectI r = cam->pixelRect();
    EXPECT_EQ(r.x, 640);
    EXPECT_EQ(r.y, 180);
    // Screen points of a viewport camera are still whole-screen pixels.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, -5}).x, 960.0f, 1e-3f);
    // The size is worked out from the current screen: 0.5 * 800 = 400, with no call on the camera.
    Screen::SetSize(800, 600);
    EXPECT_EQ(cam->pixelWidth(), 400);
}

TEST_F(CameraTest, AllCamerasInDepthOrderAndMainIsTheTaggedOne) {
    Camera* a = Make({0, 0, 0});
    a->depth = 5;
    Camera* b = Make({0, 0, 0});
    b->depth = -1;
    Camera* c = Make({0, 0, 0});
    c->depth = 2;
    // Three cameras exist, but none is tagged, so there is no main one.
    EXPECT_EQ(Camera::main(), nullptr);
    c->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), c);
    // The depths are 5, -1 and 2 in order of creation, so a list in creation order would fail
    // here.
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], c);
    EXPECT_EQ(all[2], a);
    c->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // With c disabled and a's object inactive, only b is left: either switch takes a camera off
    // the list.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
