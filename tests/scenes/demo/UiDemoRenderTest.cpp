// The sample interface drawn offscreen through the GL renderer (Mesa's software rasterizer) and
// checked by pixels; the frames are also written as PNG files for a look by eye.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/RunFrames.h"
#include "platform/input/Input.h"
#include "platform/render/ImageIO.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "scenes/demo/UiShowcase.h"

namespace {

using namespace engine;

constexpr int kW = 960, kH = 540;  // half the reference size: the canvas scales by 0.5

class UiDemoRender : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.resizable = false;
        o.vsync = false;
        std::string error;
        window() = Window::Open(o, error);
        if (window() && !Renderer::InitGL(window()->drawableWidth(), window()->drawableHeight(), error))
            window().reset();
        openError() = error;
    }
    static void TearDownTestSuite() {
        FrameLoop::Reset();
        Renderer::Shutdown();
        window().reset();
    }
    void SetUp() override {
        ASSERT_TRUE(window()) << "no offscreen GL window: " << openError();
        FrameLoop::Reset();
        Input::Reset();
        ui::EventSystem::Reset();
    }
    void TearDown() override { FrameLoop::Reset(); }

    static std::unique_ptr<Window>& window() {
        static std::unique_ptr<Window> w;
        return w;
    }
    static std::string& openError() {
        static std::string e;
        return e;
    }

    static Image Shot(const std::string& file) {
        Image img;
        EXPECT_TRUE(Renderer::ReadPixels(img));
        std::string error;
        const std::string path = ::testing::TempDir() + file;
        EXPECT_TRUE(WritePng(img, path, error)) << error;
        std::printf("[ demo frame ] %s\n", path.c_str());
        return img;
    }
    // Pixel at a canvas point of the 1920x1080 layout (+y up).
    static Color32 At(const Image& img, float cx, float cy) {
        const int x = static_cast<int>(cx * kW / 1920.0f);
        const int y = kH - 1 - static_cast<int>(cy * kH / 1080.0f);
        return img.Get(x, y);
    }
    static void Tap(float cx, float cy) {
        SDL_Event e{};
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 9;
        e.tfinger.x = cx / 1920.0f;
        e.tfinger.y = 1.0f - cy / 1080.0f;
        e.type = SDL_FINGERDOWN;
        Input::HandleSdlEvent(e);
        e.type = SDL_FINGERUP;
        Input::HandleSdlEvent(e);
    }
};

TEST_F(UiDemoRender, PopupOverTheMenuThenTheMenuAfterClaim) {
    scenes::UiShowcase* demo = scenes::BuildUiShowcase();
    ASSERT_TRUE(demo);
    stagmire_test::RunFrames(40);  // the popup's scale-in takes 0.35 s
    const Image withPopup = Shot("ui_demo_popup.png");
    ASSERT_EQ(withPopup.width, kW);

    // The dialog is cream where nothing is drawn on it; the menu behind is dimmed.
    const Color32 dialog = At(withPopup, 1290, 390);
    EXPECT_GT(dialog.r, 190);
    EXPECT_GT(dialog.g, 180);
    EXPECT_LT(dialog.b, dialog.r);
    const Color32 dimmedMenu = At(withPopup, 300, 170);

    Tap(960, 400);  // CLAIM
    stagmire_test::RunFrames(30);
    EXPECT_FALSE(demo->popup->activeSelf());
    const Image menu = Shot("ui_demo.png");

    const Color32 panel = At(menu, 300, 170);
    EXPECT_GT(panel.r, dimmedMenu.r + 60) << "the dimmer is gone";
    EXPECT_GT(panel.r, 190);

    // PLAY is green (right end of the button, clear of its caption).
    const Color32 play = At(menu, 470, 658);
    EXPECT_GT(play.g, 120);
    EXPECT_GT(play.g, play.r + 30);
    EXPECT_GT(play.g, play.b + 30);

    // The radial gauge is filled 65 % clockwise from the top: the east side is lit, the west not.
    const Color32 east = At(menu, 1710 + 126, 630);
    const Color32 west = At(menu, 1710 - 126, 630);
    EXPECT_GT(east.r, 200);
    EXPECT_LT(east.b, 90);
    EXPECT_LT(west.r, 70);

    // The colour tags: green digits and a yellow one in the message panel.
    int green = 0, yellow = 0;
    for (int y = kH - 1 - 117; y < kH - 32; ++y)
        for (int x = 270; x < 920; ++x) {
            const Color32 c = menu.Get(x, y);
            green += c.g > 90 && c.r < 50 && c.b < 50;
            yellow += c.r > 170 && c.g > 170 && c.b < 80;
        }
    EXPECT_GT(green, 30);
    EXPECT_GT(yellow, 15);

    // The top-bar counter got the reward.
    EXPECT_EQ(demo->cashLabel->text, "13,000");
}

}  // namespace
