#include "UiTestSupport.h"

namespace uitest {
namespace {

// The look-around area of the HUD: records what the event system hands it.
class DragRecorder final : public Component,
                           public BeginDragHandler,
                           public DragHandler,
                           public EndDragHandler {
  public:
    std::vector<std::string> events;
    std::vector<Vec2> deltas;
    PointerEventPtr kept;  // the record, kept as the look controls keep it
    void OnBeginDrag(PointerEventData& e) override {
        events.push_back("begin");
        kept = EventSystem::PointerData(e.pointerId);
    }
    void OnDrag(PointerEventData& e) override {
        events.push_back("drag");
        deltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

class UiDrag : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Image* area = CreateImage("Touch", root, nullptr, Color::Clear(), {.size = {10, 10}}, Taps::Catch);
        area->rectTransform()->Stretch();
        rec = area->gameObject()->AddComponent<DragRecorder>();
        Frame();
    }
    DragRecorder* rec = nullptr;
};

TEST_F(UiDrag, DeltasArePerFramePixelsWhileTheFingerIsDown) {
    Vec2 p{500, 500};
    Finger(SDL_FINGERDOWN, p);
    Frame();
    EXPECT_TRUE(rec->events.empty());
    p += Vec2(6, 0);  // under the threshold: no drag yet
    Finger(SDL_FINGERMOTION, p);
    Frame();
    EXPECT_TRUE(rec->events.empty());
    p += Vec2(6, 2);  // 12 px from the press: the drag begins, with this frame's step
    Finger(SDL_FINGERMOTION, p);
    Frame();
    ASSERT_EQ(rec->events, (std::vector<std::string>{"begin", "drag"}));
    EXPECT_NEAR(glm::length(rec->deltas.back() - Vec2(6, 2)), 0.0f, 1e-3f);
    ASSERT_TRUE(rec->kept);
    EXPECT_TRUE(rec->kept->dragging);

    p += Vec2(-3, 20);  // dragging up gives +y
    Finger(SDL_FINGERMOTION, p);
    Frame();
    EXPECT_NEAR(glm::length(rec->deltas.back() - Vec2(-3, 20)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(rec->kept->delta - Vec2(-3, 20)), 0.0f, 1e-3f);

    Frame();  // finger held still: no drag call, and the kept record reads no movement
    EXPECT_EQ(rec->events.size(), 3u);
    EXPECT_EQ(rec->kept->delta, Vec2(0, 0));

    Finger(SDL_FINGERUP, p);
    Frame();
    EXPECT_EQ(rec->events.back(), "end");
    EXPECT_FALSE(rec->kept->dragging);
}

TEST_F(UiDrag, TwoFingersDragIndependently) {
    Finger(SDL_FINGERDOWN, {300, 300}, 1);
    Finger(SDL_FINGERDOWN, {1500, 300}, 2);
    Frame();
    Finger(SDL_FINGERMOTION, {300, 330}, 1);
    Finger(SDL_FINGERMOTION, {1460, 300}, 2);
    Frame();
    ASSERT_EQ(rec->deltas.size(), 2u);
    EXPECT_NEAR(glm::length(rec->deltas[0] - Vec2(0, 30)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(rec->deltas[1] - Vec2(-40, 0)), 0.0f, 1e-3f);
}

TEST_F(UiDrag, AButtonOverTheDragAreaKeepsItsPressWhenTheFingerSlides) {
    Button* b = CreateButton("OnTop", root, nullptr, Color::White(), "", {.size = {300, 300}});
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    Frame();
    Finger(SDL_FINGERDOWN, {960, 540});
    Frame();
    EXPECT_TRUE(b->isPressed());
    // The button takes no drags: the look area behind it does not get them either, because the
    // drag goes to the handler above the hit object (none here), not to what is behind.
    Finger(SDL_FINGERMOTION, {990, 540});
    Frame();
    Finger(SDL_FINGERUP, {990, 540});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(rec->events.empty());
}

}  // namespace
}  // namespace uitest
