#pragma once
// A 1920x1080 screen with one canvas (scale 1), fingers injected as SDL events, frames stepped.

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;
using Image = engine::ui::Image;  // the interface image, not the pixel buffer

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameLoop::Reset();
        Input::Reset();
        EventSystem::Reset();
        Screen::SetSize(1920, 1080);
        canvas = CreateCanvas("Canvas");
        root = canvas->gameObject()->GetComponent<RectTransform>();
    }
    void TearDown() override {
        FrameLoop::Reset();
        Input::Reset();
        EventSystem::Reset();
    }

    static void Frame(int n = 1) { FrameLoop::Run(n, 1.0 / 60.0); }

    // Screen pixels, +y up, as the UI reads them.
    static void Finger(uint32_t type, Vec2 p, int64_t id = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = p.x / static_cast<float>(Screen::width());
        e.tfinger.y = 1.0f - p.y / static_cast<float>(Screen::height());
        Input::HandleSdlEvent(e);
    }
    // A finger put down at `from`, moved by `by` in `steps` frames and lifted.
    static void Drag(Vec2 from, Vec2 by, int steps) {
        Finger(SDL_FINGERDOWN, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Finger(SDL_FINGERMOTION, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        Finger(SDL_FINGERUP, from + by);
        Frame();
    }
    static void Tap(Vec2 p) {
        Finger(SDL_FINGERDOWN, p);
        Finger(SDL_FINGERUP, p);
        Frame(2);
    }

    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
};

// Counts clicks of a button.
struct ClickCounter {
    int count = 0;
    void Attach(Button* b) {
        b->onClick.Add([this] { ++count; });
    }
};

}  // namespace uitest
