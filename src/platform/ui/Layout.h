#pragma once
// Automatic layout: horizontal, vertical and grid groups place and size their children; size
// fitters give an element its content's size; layout elements override what a child asks for.
// The canvas runs the layout every frame before routing pointers and before drawing: widths
// first (bottom-up sizes, then top-down placement), then heights, so wrapped text gets its
// height for the width it was given. Disabling a group or fitter freezes the sizes it last set.

#include "platform/object/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"

namespace engine::ui {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// What a child asks of its layout group; -1 leaves a value to the child's graphics.
class LayoutElement final : public Component {
  public:
    bool ignoreLayout = false;  // the group leaves this child where it is
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;  // share of left-over space
};

class LayoutGroup : public Component {
  public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sizes of this group's content along an axis (canvas units).
    virtual float MinSize(Axis axis) const = 0;
    virtual float PreferredSize(Axis axis) const = 0;
    virtual float FlexibleSize(Axis) const { return 0.0f; }
    // Places and sizes the children along an axis, inside this rectangle.
    virtual void SetChildren(Axis axis) = 0;

  protected:
    // Active children that take part in the layout, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
};

// Children in a row (horizontal) or a column (vertical).
class LinearLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.0f;
    bool childControlWidth = false;     // the group sets the children's widths
    bool childControlHeight = false;    // ... and heights
    bool childForceExpandWidth = true;  // children share the extra space
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    float MinSize(Axis axis) const override;
    float PreferredSize(Axis axis) const override;
    float FlexibleSize(Axis axis) const override;
    void SetChildren(Axis axis) override;

  protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}
    LinearLayoutGroup(const LinearLayoutGroup&) = default;

  private:
    float Total(Axis axis, int which) const;
    bool vertical_;
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
  public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
  public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

// Children in equal cells, row by row (or column by column).
class GridLayoutGroup final : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;  // fill rows first (horizontal) or columns first
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // >= 1

    float MinSize(Axis axis) const override;
    float PreferredSize(Axis axis) const override;
    void SetChildren(Axis axis) override;

    // Columns and rows for the current rectangle and child count.
    void CellCounts(int& columns, int& rows) const;
};

// Sizes its own RectTransform to its content (text, an image, a layout group).
class ContentSizeFitter final : public Component {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

// Keeps its RectTransform at one aspect ratio, as large as fits inside the parent's rectangle and
// centred in it; it sets the element's anchors and size itself (a round scope lens on any window).
class AspectRatioFitter final : public Component {
  public:
    float aspectRatio = 1.0f;  // width / height [> 0]
};

// Layout sizes of an element: its layout group, else its graphics, overridden by a
// LayoutElement. which: 0 min, 1 preferred, 2 flexible.
float LayoutSize(const RectTransform& element, Axis axis, int which);
// Runs the layout of the subtree under `root` along both axes.
void RebuildLayout(RectTransform& root);

}  // namespace engine::ui
