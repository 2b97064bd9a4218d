// The overlay's pixels, drawn offscreen by the GL backend: a banner strip over the scene, and an
// interstitial that covers everything.
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/SdkOverlay.h"

namespace {

using namespace engine;

class SdkOverlayRender : public rendertest::GLRenderTest {
  protected:
    void SetUp() override {
        GLRenderTest::SetUp();
        Application::Instance().Reset();
        AdsSdk::Instance().Reset();
        SdkClock::Reset();
        SdkClock::SetStepped(true);
        AdsSdk::Settings s;
        s.fillDelayMs = 0;
        s.devicePixelScale = 0.25f;  // a 320x50 banner is 80x13 pixels here
        AdsSdk::Instance().Configure(s);
        SdkOverlay::Install();
        MakeCamera({0, 0, 0}, {0, 0, 1, 1});
    }
    void TearDown() override {
        AdsSdk::Instance().Reset();
        Application::Instance().Reset();
        SdkClock::Reset();
        GLRenderTest::TearDown();
    }
    // Steps frames (the renderer's hook draws each) and reads the last one back.
    static Image Frames(int n) {
        FrameLoop::Run(n, 1.0 / 60.0);
        Image img;
        EXPECT_TRUE(Renderer::ReadPixels(img));
        return img;
    }
};

TEST_F(SdkOverlayRender, BannerStripOverTheSceneThenAnInterstitialOverEverything) {
    BannerView banner("test-banner", AdSize::Banner(), AdPosition::Top);
    banner.Load();
    Image img = Frames(2);
    const RectI r = AdsSdk::Instance().Banners()[0].rect;
    ASSERT_EQ(r, (RectI{8, 0, 80, 13}));
    EXPECT_TRUE(rendertest::PixelNear(img, r.x + 3, r.y + r.h - 3, {235, 235, 225, 255}));  // the strip
    EXPECT_TRUE(rendertest::PixelNear(img, r.x + 3, r.y + r.h + 4, {0, 0, 255, 255}));      // the scene below
    EXPECT_TRUE(rendertest::PixelNear(img, 2, 2, {0, 0, 255, 255}));                        // beside it

    InterstitialAd ad("test-inter");
    ad.Load();
    Frames(1);
    ad.Show();
    img = Frames(2);
    ASSERT_TRUE(Application::Instance().IsPaused());
    // Opaque: the background where the banner and the scene were, the darker creative in the middle.
    EXPECT_TRUE(rendertest::PixelNear(img, r.x + 3, r.y + r.h - 3, {22, 44, 78, 255}));
    EXPECT_TRUE(rendertest::PixelNear(img, 2, kHeight - 3, {22, 44, 78, 255}));
    EXPECT_TRUE(rendertest::PixelNear(img, 20, 26, {11, 22, 39, 255}));
}

}  // namespace
