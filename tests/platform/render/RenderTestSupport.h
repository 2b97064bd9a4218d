/*
 * Opens one GL window and renderer per suite, then puts the engine's global state back to a known
 * start around each test. The suite hooks are static, so the window and any opening error live in
 * function-local statics that the tests share. A failed opening is only stored at first, and SetUp
 * reports it in each test. A test builds its scene with the Make helpers, draws and reads it back
 * through Frame, and checks colours with PixelNear.
 */
#pragma once
// Offscreen GL fixture for rendering tests: one small window per test suite (SDL's offscreen
// driver, Mesa's software rasterizer), a fresh object world per test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/time/FrameLoop.h"

namespace rendertest {

inline void ResetWorld() {
    engine::FrameLoop::Reset();
    engine::RenderSettings::Reset();
    // Must follow the Reset above, so that fog is off whatever that call leaves behind; fog would
    // shift the colours the tests compare.
    engine::RenderSettings::fog = false;
    engine::QualitySettings::SetQualityLevel(0);
}

class GLRenderTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 64;

    // A derived fixture can declare its own SetUpTestSuite and pass true here to ask for a GLES
    // window.
    static void OpenWindow(bool gles) {
        engine::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.resizable = false;
        o.vsync = false;
        o.gles = gles;
        std::string error;
        window() = engine::Window::Open(o, error);
        if (!window()) {
            openError() = error;
            return;
        }
        if (!engine::Renderer::InitGL(window()->drawableWidth(), window()->drawableHeight(), error)) {
            openError() = error;
            // Dropping the window lets the single null check in SetUp cover both a failed window
            // and a failed renderer.
            window().reset();
        }
    }
    static void SetUpTestSuite() { OpenWindow(false); }
    // The order matters: objects go first, then the renderer, and the window last, because GL
    // cleanup needs its context.
    static void TearDownTestSuite() {
        engine::FrameLoop::Reset();
        engine::Renderer::Shutdown();
        window().reset();
    }
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs, so TearDown must not
        // rely on the window.
        ASSERT_TRUE(window()) << "no offscreen GL window: " << openError();
        ResetWorld();
        engine::Renderer::Resize(window()->drawableWidth(), window()->drawableHeight());
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::QualitySettings::SetQualityLevel(0);
    }

    // Replaces the renderer with a new one on the same window: it holds no GPU copy of anything.
    static ::testing::AssertionResult NewRenderer() {
        std::string error;
        engine::Renderer::Shutdown();
        if (engine::Renderer::InitGL(kWidth, kHeight, error)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << error;
    }

    // Returned by reference so that callers can assign and reset the one shared pointer.
    static std::unique_ptr<engine::Window>& window() {
        static std::unique_ptr<engine::Window> w;
        return w;
    }
    static std::string& openError() {
        static std::string e;
        return e;
    }

    // Renders one frame and reads it back.
    static engine::Image Frame() {
        engine::Renderer::RenderFrame();
        engine::Image img;
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void; a failed read
        // marks the test failed and still returns the image.
        EXPECT_TRUE(engine::Renderer::ReadPixels(img));
        return img;
    }

    static engine::Camera* MakeCamera(engine::Vec3 pos = {0, 0, 0}, engine::Color bg = {0, 0, 1, 1}) {
        auto* go = engine::GameObject::Create("Camera");
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->clearFlags = engine::Camera::ClearFlags::SolidColor;
        cam->backgroundColor = bg;
        return cam;
    }

    static engine::MeshRenderer* MakeBox(engine::Vec3 pos, engine::Vec3 size, engine::MaterialPtr m,
                                         int layer = 0) {
        engine::MeshBuilder b;
        b.Box({0, 0, 0}, size);
        auto* go = engine::GameObject::Create("Box");
        go->layer = layer;
        go->transform()->SetPosition(pos);
        return go->AddComponent<engine::MeshRenderer>(b.Build("box"), std::move(m));
    }

    static engine::MaterialPtr Unlit(engine::Color c) {
        auto m = engine::Material::Create("Unlit");
        m->SetColor(c);
        return m;
    }
};

// Channel-wise closeness of a pixel to an expected colour (0..255 units).
inline ::testing::AssertionResult PixelNear(const engine::Image& img, int x, int y, engine::Color32 want,
                                            int tolerance = 6) {
    const engine::Color32 got = img.Get(x, y);
    auto d = [](int a, int b) { return std::abs(a - b); };
    // The limit is inclusive and alpha is not compared: with the default 6, a wanted 128 accepts
    // 122 to 134.
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is " << int(got.r) << "," << int(got.g) << "," << int(got.b)
           << "; expected " << int(want.r) << "," << int(want.g) << "," << int(want.b) << " within "
           << tolerance;
}

}  // namespace rendertest
