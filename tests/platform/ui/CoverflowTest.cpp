#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Coverflow.h"

namespace uitest {
namespace {

// A 1000-wide scroller in the middle of the screen; the cells' places and the selections it
// announces are recorded.
class CoverflowTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Image* area = CreateImage("Flow", root, nullptr, Color::Clear(), {.size = {1000, 300}}, Taps::Catch);
        flow = area->gameObject()->AddComponent<Coverflow>();
        flow->onSelectionChanged.Add([this](int i) { selections.push_back(i); });
        flow->onCellPosition.Add([this](int cell, float p) {
            if (cell >= static_cast<int>(places.size())) places.resize(cell + 1);
            places[cell] = p;
        });
        Frame();
    }

    Coverflow* flow = nullptr;
    std::vector<int> selections;
    std::vector<float> places;
};

TEST_F(CoverflowTest, EveryCellGetsItsPlaceAlongTheRow) {
    flow->SetTotalCount(5);
    flow->JumpTo(2);
    // Cell 2 in the middle, neighbours a cell interval (0.2) either side.
    const float expected[] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
    ASSERT_EQ(places.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(places[i], expected[i], 1e-5f) << "cell " << i;
    EXPECT_EQ(flow->selectedIndex(), 2);
    EXPECT_EQ(selections.back(), 2);
}

TEST_F(CoverflowTest, ScrollToEasesOutCubicInAThirdOfASecondAndClampsTheIndex) {
    struct Case {
        int count, from, to, landsOn;
    };
    const Case cases[] = {
        {5, 0, 4, 4},   // across the row
        {5, 4, 1, 1},   // back
        {5, 0, 9, 4},   // past the end: the last cell
        {5, 3, -2, 0},  // before the start: the first
        {1, 0, 3, 0},   // a single cell stays
    };
    for (const Case& c : cases) {
        flow->SetTotalCount(c.count);
        flow->JumpTo(c.from);
        selections.clear();
        flow->ScrollTo(c.to);
        EXPECT_TRUE(flow->isScrolling() || c.from == c.landsOn);
        // After 0.1 s of 0.35 the cubic ease-out has covered 1 - (1 - 0.1/0.35)^3 of the way.
        FrameLoop::Run(6, 1.0 / 60.0);
        const float k = 1.0f - std::pow(1.0f - 0.1f / 0.35f, 3.0f);
        EXPECT_NEAR(flow->position(), c.from + (c.landsOn - c.from) * k, 0.02f) << c.from << "->" << c.to;
        FrameLoop::Run(30, 1.0 / 60.0);
        EXPECT_FALSE(flow->isScrolling());
        EXPECT_FLOAT_EQ(flow->position(), static_cast<float>(c.landsOn)) << c.from << "->" << c.to;
        // Each cell passed on the way is announced once, in order, ending on the one landed on.
        if (c.from != c.landsOn) {
            ASSERT_FALSE(selections.empty());
            EXPECT_EQ(selections.back(), c.landsOn);
            EXPECT_EQ(static_cast<int>(selections.size()), std::abs(c.landsOn - c.from));
        } else {
            EXPECT_TRUE(selections.empty());
        }
    }
}

TEST_F(CoverflowTest, ADragMovesTheCellsWithTheFingerAndSnapsToTheNearest) {
    flow->SetTotalCount(7);
    flow->JumpTo(1);
    flow->inertia = false;
    // Left by 260 pixels of a 1000-wide row at 0.2 per cell: 1.3 cells on; comes to rest on 2.
    Drag({960, 540}, {-260, 0}, 5);
    FrameLoop::Run(30, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(flow->position(), 2.0f);
    EXPECT_EQ(selections.back(), 2);
    // Right past the start: held at the first cell.
    Drag({960, 540}, {900, 0}, 5);
    FrameLoop::Run(30, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(flow->position(), 0.0f);
    EXPECT_NEAR(places[0], 0.5f, 1e-5f);
}

TEST_F(CoverflowTest, AFlungRowGlidesOnThenSettlesOnACell) {
    flow->SetTotalCount(20);
    flow->JumpTo(2);
    Drag({1200, 540}, {-400, 0}, 4);  // quick: 2 cells in 4 frames
    const float released = flow->position();
    FrameLoop::Run(240, 1.0 / 60.0);
    EXPECT_GT(flow->position(), released + 0.5f);
    EXPECT_FALSE(flow->isScrolling());
    EXPECT_FLOAT_EQ(flow->position(), std::round(flow->position()));
}

TEST_F(CoverflowTest, WithNoCellsNothingMovesAndNothingIsAnnounced) {
    flow->SetTotalCount(0);
    flow->ScrollTo(3);
    flow->JumpTo(1);
    Drag({960, 540}, {-300, 0}, 3);
    FrameLoop::Run(30, 1.0 / 60.0);
    EXPECT_EQ(flow->selectedIndex(), -1);
    EXPECT_FLOAT_EQ(flow->position(), 0.0f);
    EXPECT_FLOAT_EQ(flow->CellPosition(4), 0.5f);
    EXPECT_TRUE(selections.empty());
    EXPECT_TRUE(places.empty());
    // Cells arriving later are laid out and the first is announced.
    flow->SetTotalCount(3);
    EXPECT_EQ(selections, std::vector<int>{0});
    EXPECT_EQ(places.size(), 3u);
}

}  // namespace
}  // namespace uitest
