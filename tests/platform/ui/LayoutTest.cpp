/*
 * Lays out small element trees and checks the rectangles that groups, fitters and anchors give
 * them. The tests build boxes under the fixture's root, set up the component being tried and step
 * a frame with Frame(), which is when groups and fitters do their work. Results are then read
 * through InParent(), so the expected numbers are measured from the parent's lower left corner
 * with y growing upwards. Changes made directly to a RectTransform are also read back without a
 * frame in between.
 */
#include "UiTestSupport.h"
#include "platform/ui/Layout.h"

namespace uitest {
namespace {

class LayoutTest : public UiTest {
  protected:
    RectTransform* Box(const char* name, RectTransform* parent, Vec2 size) {
        return CreateElement(name, parent, {.size = size});
    }
    // Rectangle of `rt` in its parent's space, relative to the parent's lower left corner.
    static Rect InParent(const RectTransform* rt) {
        const Rect r = rt->rect();
        const Rect p = rt->parentRect();
        // The local position is where the pivot lies relative to the parent's pivot, and both
        // rectangles are relative to their own pivots. Adding r.x and taking away p.x therefore
        // moves the origin to the parent's corner. For the bar in an 800x600 panel further down: x
        // = 0 - 380 + 400 = 20, y = 290 - 100 + 300 = 490.
        const Vec2 local = Vec2(rt->transform()->localPosition());
        return {local.x + r.x - p.x, local.y + r.y - p.y, r.width, r.height};
    }
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenLeftToRightWithPaddingAndSpacing) {
    RectTransform* row = Box("Row", root, {1000, 200});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom, as the sums below show: A starts at x 10 and 30 below
    // the top, while 20 and 40 close the totals.
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    group->childAlignment = TextAnchor::UpperLeft;
    RectTransform* a = Box("A", row, {100, 50});
    RectTransform* b = Box("B", row, {200, 60});
    // An inactive child takes neither width nor spacing. C therefore follows B directly, at 10 +
    // 100 + 5 + 200 + 5 = 320.
    RectTransform* hidden = Box("Hidden", row, {999, 999});
    hidden->gameObject()->SetActive(false);
    RectTransform* c = Box("C", row, {50, 70});
    Frame();
    EXPECT_EQ(InParent(a), (Rect{10, 200 - 30 - 50, 100, 50}));
    EXPECT_EQ(InParent(b), (Rect{115, 200 - 30 - 60, 200, 60}));
    EXPECT_EQ(InParent(c), (Rect{320, 200 - 30 - 70, 50, 70}));
    // The size asked for comes from the children, not from the row's own 1000x200: widths add up
    // along the row to 390, while across it only the tallest child counts, giving 140.
    EXPECT_FLOAT_EQ(LayoutSize(*row, Axis::Horizontal, 1), 10 + 100 + 5 + 200 + 5 + 50 + 20);
    EXPECT_FLOAT_EQ(LayoutSize(*row, Axis::Vertical, 1), 30 + 70 + 40);
}

TEST_F(LayoutTest, ControlledChildrenShareTheRowByPreferredAndFlexibleSizes) {
    RectTransform* row = Box("Row", root, {600, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // With control on, the group overwrites the children's own sizes, so they can all start at
    // zero.
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandWidth = false;
    RectTransform* fixed = Box("Fixed", row, {0, 0});
    auto* le = fixed->gameObject()->AddComponent<LayoutElement>();
    le->preferredWidth = 100;
    RectTransform* flex1 = Box("Flex1", row, {0, 0});
    flex1->gameObject()->AddComponent<LayoutElement>()->flexibleWidth = 1;
    RectTransform* flex3 = Box("Flex3", row, {0, 0});
    flex3->gameObject()->AddComponent<LayoutElement>()->flexibleWidth = 3;
    Frame();
    EXPECT_FLOAT_EQ(fixed->rect().width, 100);
    EXPECT_FLOAT_EQ(flex1->rect().width, 125);  // 500 left over, shared 1 : 3
    EXPECT_FLOAT_EQ(flex3->rect().width, 375);
    EXPECT_FLOAT_EQ(flex3->rect().height, 100);  // forced to fill the height
    // The third child begins where the first two end, at 100 + 125, with no padding or spacing
    // set.
    EXPECT_FLOAT_EQ(InParent(flex3).x, 225);
}

TEST_F(LayoutTest, VerticalGroupCentresNarrowChildren) {
    RectTransform* column = Box("Column", root, {400, 1000});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->childAlignment = TextAnchor::UpperCenter;
    // With expansion off the children stay packed at the top instead of sharing out the spare
    // height.
    group->childForceExpandHeight = false;
    group->childForceExpandWidth = false;
    RectTransform* a = Box("A", column, {200, 100});
    RectTransform* b = Box("B", column, {300, 50});
    Frame();
    // A is centred at (400 - 200) / 2 = 100 and hangs from the top at 1000 - 100 = 900.
    EXPECT_EQ(InParent(a), (Rect{100, 900, 200, 100}));
    // B is centred at (400 - 300) / 2 = 50. Its bottom edge is A's bottom less the spacing and its
    // own height: 900 - 10 - 50 = 840.
    EXPECT_EQ(InParent(b), (Rect{50, 840, 300, 50}));
}

TEST_F(LayoutTest, GridFillsRowsOfFixedColumnsFromTheTopLeft) {
    RectTransform* grid = Box("Grid", root, {1000, 1000});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {10, 20};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<RectTransform*> cells;
    // The 1x1 size given here does not survive, because the grid gives each child cellSize.
    for (int i = 0; i < 5; ++i) cells.push_back(Box("Cell", grid, {1, 1}));
    Frame();
    EXPECT_EQ(InParent(cells[0]), (Rect{0, 920, 100, 80}));
    // Columns step by cell plus gap, so the third one starts at 2 * (100 + 10) = 220.
    EXPECT_EQ(InParent(cells[2]), (Rect{220, 920, 100, 80}));
    // The fourth cell wraps to a new row, one cell and one gap lower: 920 - 20 - 80 = 820.
    EXPECT_EQ(InParent(cells[3]), (Rect{0, 820, 100, 80}));
    // Three columns need 3 * 100 + 2 * 10 = 320. Five cells round up to two rows, which need 2 *
    // 80 + 20 = 180.
    EXPECT_FLOAT_EQ(LayoutSize(*grid, Axis::Horizontal, 1), 320);
    EXPECT_FLOAT_EQ(LayoutSize(*grid, Axis::Vertical, 1), 180);
}

TEST_F(LayoutTest, SizeFitterGrowsWithItsTextAndFreezesWhenDisabled) {
    Text* title = CreateText("Title", root, "Hunt",
                             {.fontSize = 40, .color = Color::White(), .alignment = TextAnchor::MiddleLeft},
                             {.size = {10, 10}});
    auto* fitter = title->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Frame();
    const float shortWidth = title->rectTransform()->rect().width;
    EXPECT_NEAR(shortWidth, title->preferredWidth(), 1e-3f);
    EXPECT_GT(shortWidth, 40.0f);
    EXPECT_NEAR(title->rectTransform()->rect().height, Font::Default()->LineHeight(40), 1e-3f);

    title->text = "Hunt the red deer";
    Frame();
    const float longWidth = title->rectTransform()->rect().width;
    EXPECT_GT(longWidth, shortWidth * 2.5f);

    // A disabled fitter leaves the last size in place. It neither follows the new text nor goes
    // back to the original 10x10.
    fitter->SetEnabled(false);
    title->text = "Hi";
    Frame();
    EXPECT_FLOAT_EQ(title->rectTransform()->rect().width, longWidth);
}

TEST_F(LayoutTest, FittedRowOfFittedLabelsSizesTheMissionBox) {
    // The HUD's mission box: a fitted row holding a fitted title and a fitted counter.
    RectTransform* box = Box("Box", root, {10, 10});
    auto* row = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->childControlWidth = true;
    row->childControlHeight = true;
    row->childForceExpandWidth = false;
    row->spacing = 20;
    row->padding = {15, 15, 10, 10};
    auto* boxFit = box->gameObject()->AddComponent<ContentSizeFitter>();
    // The group works out the preferred size from its labels and the fitter on the same object
    // applies it to the box, so both components are needed.
    boxFit->horizontalFit = boxFit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text* title = CreateText("Title", box, "Kill the deer",
                             {.fontSize = 36, .color = Color::White(), .alignment = TextAnchor::MiddleLeft},
                             {.size = {10, 10}});
    Text* count = CreateText("Count", box, "0/2",
                             {.fontSize = 36, .color = Color::White(), .alignment = TextAnchor::MiddleLeft},
                             {.size = {10, 10}});
    // A single frame has to settle the whole chain, from text widths to the row and from the row
    // to the box.
    Frame();
    const float expected = 15 + title->preferredWidth() + 20 + count->preferredWidth() + 15;
    EXPECT_NEAR(box->rect().width, expected, 1e-3f);
    EXPECT_NEAR(box->rect().height, 10 + Font::Default()->LineHeight(36) + 10, 1e-3f);
    EXPECT_NEAR(InParent(count->rectTransform()).x, 15 + title->preferredWidth() + 20, 1e-3f);
}

TEST_F(LayoutTest, AnchorsPivotAndOffsetsGiveTheRectangle) {
    RectTransform* panel = Box("Panel", root, {800, 600});
    RectTransform* bar = CreateElement("Bar", panel);
    bar->SetAnchors({0, 1}, {1, 1});  // stretched along the top edge
    bar->SetPivot({0.5f, 1});
    // The size delta is added to the span of the anchors. Across, they span 800, so the width is
    // 800 - 40 = 760; vertically they meet, so 100 is the height itself.
    bar->SetSizeDelta({-40, 100});
    bar->SetAnchoredPosition({0, -10});
    Frame();
    EXPECT_EQ(InParent(bar), (Rect{20, 490, 760, 100}));
    // Offsets run from each anchor to the matching corner: the bottom edge at 490 is 110 below the
    // top anchor at 600.
    EXPECT_EQ(bar->offsetMin(), Vec2(20, -110));
    EXPECT_EQ(bar->offsetMax(), Vec2(-20, -10));
    // Only the lower left corner moves. The upper right one stays at (780, 590), so the bar
    // becomes 780 wide and 590 - 400 = 190 high.
    bar->SetOffsetMin({0, -200});
    EXPECT_EQ(InParent(bar), (Rect{0, 400, 780, 190}));

    // World corners are screen pixels: the panel sits in the middle of the 1920x1080 screen.
    Vec3 corners[4];
    panel->GetWorldCorners(corners);
    // Corner 0 is the lower left and corner 2 the upper right: 960 - 400 = 560 and 540 - 300 =
    // 240.
    EXPECT_EQ(Vec2(corners[0]), Vec2(560, 240));
    EXPECT_EQ(Vec2(corners[2]), Vec2(1360, 840));

    // Moving the Transform directly is picked up as an anchored position.
    panel->transform()->SetPosition({960 + 50, 540, 0});
    EXPECT_EQ(panel->anchoredPosition(), Vec2(50, 0));
}

TEST_F(LayoutTest, AspectRatioFitterKeepsItsShapeInsideAnyParent) {
    struct Case {
        Vec2 parent;
        float ratio;
        Vec2 expected;
    };
    // The ratio is width over height. At 2.0 a 3000x600 parent is bounded by its height, giving
    // 600 * 2 = 1200 wide, while a square one is bounded by its width.
    const Case cases[] = {
        {{1600, 900}, 1.0f, {900, 900}},  // wide parent: height bounds it
        {{800, 1200}, 1.0f, {800, 800}},  // tall parent: width bounds it
        {{1000, 1000}, 2.0f, {1000, 500}},
        {{3000, 600}, 2.0f, {1200, 600}},
    };
    for (const Case& c : cases) {
        RectTransform* frame = Box("Frame", root, c.parent);
        RectTransform* lens = Box("Lens", frame, {10, 10});
        lens->SetAnchors({0, 0}, {1, 0.3f});  // whatever was set, the fitter owns the shape
        lens->gameObject()->AddComponent<AspectRatioFitter>()->aspectRatio = c.ratio;
        Frame();
        const Rect r = InParent(lens);
        EXPECT_NEAR(r.width, c.expected.x, 1e-3f) << c.parent.x << "x" << c.parent.y;
        EXPECT_NEAR(r.height, c.expected.y, 1e-3f) << c.parent.x << "x" << c.parent.y;
        EXPECT_NEAR(r.x + r.width * 0.5f, c.parent.x * 0.5f, 1e-3f);  // centred
        EXPECT_NEAR(r.y + r.height * 0.5f, c.parent.y * 0.5f, 1e-3f);
        // All cases share one root, so each finished frame is switched off before the next is
        // built.
        frame->gameObject()->SetActive(false);
    }
}

}  // namespace
}  // namespace uitest
