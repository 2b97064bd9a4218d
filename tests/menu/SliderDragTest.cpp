/*
 * Drives a zoom dial through its angle, picture, text and sound, on a scene built by hand. SetUp
 * leaves the dial's object inactive, so that a test can set a starting angle before activation
 * runs the first set-up. One test sets angles and calls SetData itself; the other goes through
 * OnDrag and watches the audio source.
 */
#include <gtest/gtest.h>

#include "menu/SliderDrag.h"
#include "mission/GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Text.h"

namespace HX {
namespace {

class SliderDragTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        engine::GameObject* go = engine::GameObject::Create("ZoomDial");
        go->SetActive(false);
        source = go->AddComponent<engine::AudioSource>();
        // Off, so that a playing source can only mean that the dial started it.
        source->playOnAwake = false;
        source->clip = std::make_shared<engine::AudioClip>("dial", 1000, 1, std::vector<float>(1000, 0.0f));
        dial = go->AddComponent<SliderDrag>();
        dial->rotater = engine::GameObject::Create("Picture", go->transform())->transform();
        dial->zoomX = engine::GameObject::Create("Label", go->transform())->AddComponent<engine::ui::Text>();
    }
    void TearDown() override { engine::FrameLoop::Reset(); }

    GameController* controller = nullptr;
    engine::AudioSource* source = nullptr;
    SliderDrag* dial = nullptr;
};

TEST_F(SliderDragTest, DialAngleMapsToZoomAndMagnification) {
    struct Case {
        float angle, rotY, zoom;
        const char* text;
    };
    dial->gameObject()->SetActive(true);
    // The angle is held to 5 to 65 and the rest is linear in it: each degree above 5 adds 1/3 to
    // the zoom and takes 2/15 from the text, so 35 gives 7 + 10 = 17 and 12 - 4 = 8.
    for (const Case& c : {Case{-20.0f, 5.0f, 7.0f, "12.00"}, Case{5.0f, 5.0f, 7.0f, "12.00"},
                          Case{35.0f, 35.0f, 17.0f, "08.00"}, Case{65.0f, 65.0f, 27.0f, "04.00"},
                          Case{90.0f, 65.0f, 27.0f, "04.00"}}) {
        dial->rotY = c.angle;
        dial->SetData();
        EXPECT_FLOAT_EQ(dial->rotY, c.rotY) << c.angle;
        EXPECT_FLOAT_EQ(controller->zoomValue, c.zoom) << c.angle;
        EXPECT_EQ(dial->zoomX->text, c.text) << c.angle;
        EXPECT_NEAR(dial->rotater->localEulerAngles().z, c.rotY, 0.01f) << c.angle;
    }
}

TEST_F(SliderDragTest, DraggingTurnsTheDialAndOnlyLaterSetUpsPlayTheSound) {
    dial->rotY = 20.0f;
    dial->gameObject()->SetActive(true);  // the first set-up is silent
    EXPECT_FALSE(dial->IsFirst);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(dial->audioSource.get(), source);
    engine::ui::PointerEventData drag;
    drag.delta = {3.0f, 100.0f};
    dial->OnDrag(drag);
    // Only the vertical 100 counts: 100 * 5 * 0.017453292 is about 8.73, so the dial ends near
    // 28.73, inside its limits.
    EXPECT_NEAR(dial->rotY, 20.0f + 100.0f * 5.0f * 0.017453292f, 1e-4f);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace HX
