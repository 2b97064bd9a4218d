/*
 * Checks which element receives a tap when several lie under the finger. The fixture builds two
 * overlapping buttons with a click counter on each. The tests then change one thing, such as
 * sibling order, a cover, a flag or a second canvas, tap through injected finger events and read
 * the counters. Finding the topmost hit and finding a click handler are separate steps, so an
 * element can stop a tap without reacting to it.
 */
#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"

namespace uitest {
namespace {

// Two overlapping buttons, `upper` drawn later (over `lower`); a tap at their overlap.
class UiPointerRouting : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // This has to be done here and not only in the member initialisers, since one test calls
        // SetUp() again on the same fixture.
        lowerClicks = upperClicks = ClickCounter{};
        lower = CreateButton("Lower", root, nullptr, Color::White(), "", {.size = {400, 200}});
        upper = CreateButton("Upper", root, nullptr, Color::White(), "",
                             {.position = {100, 0}, .size = {400, 200}});
        // Attach() stores the counter's address in the button's callback, so the counters are
        // members that stay put while the buttons live.
        lowerClicks.Attach(lower);
        upperClicks.Attach(upper);
        Frame();
    }
    // On screen the lower button covers x 760 to 1160 and the upper one 860 to 1260, so x 1010
    // lies on both.
    void TapOverlap() { Tap({960 + 50, 540}); }

    Button* lower = nullptr;
    Button* upper = nullptr;
    ClickCounter lowerClicks, upperClicks;
};

TEST_F(UiPointerRouting, TheTopmostElementUnderTheFingerTakesIt) {
    TapOverlap();
    EXPECT_EQ(upperClicks.count, 1);
    EXPECT_EQ(lowerClicks.count, 0);
    // x 810 is inside the lower button but left of the upper one's edge at 860.
    Tap({960 - 150, 540});  // only the lower one is there
    EXPECT_EQ(lowerClicks.count, 1);
    // Sibling order decides: move the lower one last and it is on top.
    lower->transform()->SetAsLastSibling();
    TapOverlap();
    EXPECT_EQ(lowerClicks.count, 2);
    EXPECT_EQ(upperClicks.count, 1);
}

TEST_F(UiPointerRouting, BuiltDecorationsLetTapsThroughUnlessTheyCatchThem) {
    // Made last and stretched over the root, the decorations lie above both buttons. Without
    // Taps::Catch they do not count as hits.
    Image* decoration = CreateImage("Decoration", root, nullptr, Color::Clear(), {});
    decoration->rectTransform()->Stretch();
    Text* caption = CreateText("Caption", root, "HUNT", {}, {});
    caption->rectTransform()->Stretch();
    TapOverlap();
    EXPECT_EQ(upperClicks.count, 1);
    EXPECT_TRUE(upper->targetGraphic->raycastTarget) << "a built button catches taps";
}

TEST_F(UiPointerRouting, AFullScreenBlockerSwallowsInputUntilHidden) {
    Image* blocker = CreateImage("Blocker", root, nullptr, Color::Clear(), {.size = {10, 10}}, Taps::Catch);
    blocker->rectTransform()->Stretch();
    TapOverlap();
    Tap({960 - 150, 540});
    EXPECT_EQ(upperClicks.count + lowerClicks.count, 0);
    // The blocker has no click handler, neither on itself nor on a parent. It stops taps just by
    // being the topmost hit.
    EXPECT_TRUE(EventSystem::HandlerFor(blocker->gameObject(), EventTriggerType::PointerClick) == nullptr);

    blocker->gameObject()->SetActive(false);
    TapOverlap();
    EXPECT_EQ(upperClicks.count, 1);
}

TEST_F(UiPointerRouting, DisabledInactiveOrNonBlockingElementsTakeNothing) {
    struct Case {
        const char* what;
        std::function<void(Button*)> change;
        // 0 and 1 mean that the tap fell through to the lower button; 0 and 0 mean that the upper
        // one was hit and used the tap up.
        int upperExpected, lowerExpected;
    };
    const Case cases[] = {
        {"graphic disabled", [](Button* b) { b->targetGraphic->SetEnabled(false); }, 0, 1},
        {"object inactive", [](Button* b) { b->gameObject()->SetActive(false); }, 0, 1},
        {"raycast target off", [](Button* b) { b->targetGraphic->raycastTarget = false; }, 0, 1},
        {"group lets rays through",
         [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 0, 1},
        // Still hit, but the control does nothing: what is behind it gets nothing either.
        {"not interactable", [](Button* b) { b->interactable = false; }, 0, 0},
        {"group not interactable",
         [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework sets up once per test, not per case. Tearing down and rebuilding by hand
        // gives each case fresh buttons and zeroed counters.
        TearDown();
        SetUp();
        c.change(upper);
        TapOverlap();
        EXPECT_EQ(upperClicks.count, c.upperExpected);
        EXPECT_EQ(lowerClicks.count, c.lowerExpected);
    }
}

TEST_F(UiPointerRouting, ClicksOnAChildGoUpToTheNearestHandler) {
    Text* label = CreateText("Caption", upper->targetGraphic->rectTransform(), "Play",
                             {.fontSize = 40, .color = Color::Black()}, {.size = {200, 100}});
    label->raycastTarget = true;  // built labels let taps through; this one takes them
    // x 1060 is the centre of the upper button and so of its caption. The caption is hit first,
    // and the click climbs to the button because the caption has no handler.
    Tap({960 + 100, 540});
    EXPECT_EQ(upperClicks.count, 1);
}

TEST_F(UiPointerRouting, HigherSortingOrderCanvasIsOnTop) {
    Canvas* overlay = CreateCanvas("Overlay", 5);
    RectTransform* oroot = overlay->gameObject()->GetComponent<RectTransform>();
    Button* popup = CreateButton("Popup", oroot, nullptr, Color::White(), "", {.size = {300, 300}});
    // The popup's callback points at this local, so no tap may reach the popup once the test body
    // has ended.
    ClickCounter popupClicks;
    popupClicks.Attach(popup);
    // Made first in the hierarchy of its scene, but its canvas sorts above.
    TapOverlap();
    EXPECT_EQ(popupClicks.count, 1);
    EXPECT_EQ(upperClicks.count, 0);
    // The order can change at run time: below the fixture's canvas, the popup no longer covers the
    // button at the same spot.
    overlay->sortingOrder = -1;
    TapOverlap();
    EXPECT_EQ(upperClicks.count, 1);
}

TEST_F(UiPointerRouting, ATapCatcherAddedAtRunTimeRunsBesideTheButton) {
    auto* trigger = upper->gameObject()->AddComponent<EventTrigger>();
    int taps = 0;
    // The returned id is the key for removing this one handler later.
    const uint32_t id = trigger->Add(EventTriggerType::PointerClick, [&](PointerEventData&) { ++taps; });
    TapOverlap();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(upperClicks.count, 1);
    trigger->Remove(EventTriggerType::PointerClick, id);
    TapOverlap();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(upperClicks.count, 2);
    // Removing the trigger component must leave the button's own click handling on the same object
    // intact.
    engine::Destroy(trigger);
    Frame();
    TapOverlap();
    EXPECT_EQ(upperClicks.count, 3);
}

}  // namespace
}  // namespace uitest
