#include "UiTestSupport.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"

namespace uitest {
namespace {

// A horizontal list: a 600-wide viewport showing 10 cards of 200 (content 2000 wide).
class ScrollRectTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Image* view = CreateImage("List", root, nullptr, Color::Clear(), {.size = {600, 300}}, Taps::Catch);
        view->gameObject()->AddComponent<RectMask>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->vertical = false;
        content = CreateElement("Content", view->rectTransform(), {.anchor = {0, 0.5f}, .size = {2000, 300}});
        content->SetPivot({0, 0.5f});
        content->SetAnchoredPosition({0, 0});
        auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
        row->childForceExpandWidth = false;
        for (int i = 0; i < 10; ++i) {
            Button* card = CreateButton("Card", content, nullptr, Color::White(), "",
                                        {.anchor = {0, 0}, .size = {200, 300}});
            card->onClick.Add([this, i] { clicked = i; });
            cards.push_back(card->gameObject()->GetComponent<RectTransform>());
        }
        scroll->content = content;
        Frame();
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> cards;
    int clicked = -1;
};

TEST_F(ScrollRectTest, DragMovesTheContentWithTheFingerAndCancelsTheCardsClick) {
    scroll->inertia = false;
    Drag({960, 540}, {-300, 0}, 5);
    EXPECT_NEAR(content->anchoredPosition().x, -300.0f, 1e-3f);
    EXPECT_EQ(clicked, -1);
    EXPECT_NEAR(scroll->normalizedPosition().x, 300.0f / 1400.0f, 1e-4f);
    // A plain tap still clicks the card under the finger.
    // The viewport starts at x 660 and the content moved 300 left: x 970 is 610 into the content.
    Tap({970, 540});
    EXPECT_EQ(clicked, 3);
}

TEST_F(ScrollRectTest, InertiaGlidesOnAndSlowsDown) {
    Drag({960, 540}, {-200, 0}, 4);  // 50 px per frame
    const float released = content->anchoredPosition().x;
    EXPECT_LT(scroll->velocity.x, -500.0f);
    Frame(10);
    const float later = content->anchoredPosition().x;
    EXPECT_LT(later, released - 50.0f);
    Frame(600);
    EXPECT_EQ(scroll->velocity, Vec2(0.0f));
    EXPECT_GE(content->anchoredPosition().x, -1400.0f - 1e-3f);  // never beyond the end at rest
}

TEST_F(ScrollRectTest, PulledPastTheEdgeItStretchesLessAndSpringsBack) {
    scroll->inertia = false;
    Finger(SDL_FINGERDOWN, {700, 540});
    Frame();
    Finger(SDL_FINGERMOTION, {1000, 540});
    Frame();
    const float pulled = content->anchoredPosition().x;
    EXPECT_GT(pulled, 0.0f);
    EXPECT_LT(pulled, 300.0f);  // rubber band
    Finger(SDL_FINGERUP, {1000, 540});
    Frame(60);
    EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 0.5f);

    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({700, 540}, {300, 0}, 3);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);
}

TEST_F(ScrollRectTest, ScrollToEasesToTheTargetAndSnappingCentresACard) {
    scroll->ScrollTo({1, 0}, 0.5f);
    Frame(15);
    const float midway = content->anchoredPosition().x;
    EXPECT_LT(midway, -700.0f);  // ease-out: more than half way at half time
    EXPECT_GT(midway, -1400.0f);
    Frame(30);
    EXPECT_NEAR(content->anchoredPosition().x, -1400.0f, 1e-3f);
    EXPECT_FALSE(scroll->isAnimating());

    scroll->SetNormalizedPosition({0, 0});
    scroll->snapToChildren = true;
    scroll->inertia = false;
    Drag({960, 540}, {-330, 0}, 3);  // leaves a card part way under the centre
    Frame(60);
    // At -330 card 3's centre is 70 right of the viewport's: the list comes to rest 70 further.
    EXPECT_NEAR(content->anchoredPosition().x, -400.0f, 1e-2f);
}

TEST_F(ScrollRectTest, AListThatStopsReactingToDragsStaysPut) {
    scroll->dragEnabled = false;
    Drag({960, 540}, {-300, 0}, 3);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);
    scroll->dragEnabled = true;
    scroll->inertia = false;
    Drag({960, 540}, {-300, 0}, 3);
    EXPECT_NEAR(content->anchoredPosition().x, -300.0f, 1e-3f);
}

TEST_F(ScrollRectTest, TheMaskClipsDrawingAndHits) {
    DrawList2D list;
    canvas->BuildDrawList(list);
    bool clippedCards = false;
    for (const auto& b : list.batches)
        if (b.clipped) {
            clippedCards = true;
            EXPECT_EQ(b.clip, (RectI{660, 390, 600, 300}));
        }
    EXPECT_TRUE(clippedCards);
    // Card 4 lies outside the viewport (x 800..1000 of content = screen 1460..1660): no hit.
    Tap({1500, 540});
    EXPECT_EQ(clicked, -1);
}

}  // namespace
}  // namespace uitest
