/*
 * Measures interface elements and places the children of layout groups. RebuildLayout walks the
 * tree twice, first for widths and then for heights, so that heights can depend on finished
 * widths. At each object Visit first settles the object's own size, then lets its group place the
 * children, then goes down to them, because a group divides up the rectangle it has at that
 * moment. Sizes flow the other way: LayoutSize asks a group, which asks LayoutSize for each of its
 * children. Measuring and placing both work on the list from LayoutChildren, so they agree on who
 * takes part.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

namespace {

int A(Axis axis) {
    return static_cast<int>(axis);
}

float PaddingOn(const Padding& p, Axis axis) {
    return axis == Axis::Horizontal ? p.left + p.right : p.top + p.bottom;
}
// Uses the same edges, left and top, that SetChildAlongAxis measures its insets from.
float PaddingStart(const Padding& p, Axis axis) {
    return axis == Axis::Horizontal ? p.left : p.top;
}

// When an object has several groups, the first enabled one does the work; null when there is none.
LayoutGroup* GroupOf(const GameObject& go) {
    for (auto* g : go.GetComponents<LayoutGroup>())
        if (g->enabled()) return g;
    return nullptr;
}

// Fraction of the surplus before the content: left to right, top to bottom.
float AlignmentOn(TextAnchor a, Axis axis) {
    const Vec2 f = AnchorFraction(a);
    // The vertical fraction is turned round because positions in this code count down from the
    // top.
    return axis == Axis::Horizontal ? f.x : 1.0f - f.y;
}

void SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == Axis::Horizontal ? Edge::Left : Edge::Top, pos, size);
}

}  // namespace

// `which` picks the result: 0 minimum, 1 preferred, anything else flexible. An enabled group
// speaks for its object, and graphics are asked only without one. An enabled LayoutElement then
// overrides each value it sets.
float LayoutSize(const RectTransform& element, Axis axis, int which) {
    const GameObject& go = *element.gameObject();
    float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
    if (const LayoutGroup* g = GroupOf(go)) {
        min = g->MinSize(axis);
        preferred = g->PreferredSize(axis);
        flexible = g->FlexibleSize(axis);
    } else {
        for (const Graphic* gr : go.GetComponents<Graphic>()) {
            if (!gr->enabled()) continue;
            min = std::max(min, gr->MinSize(axis));
            // Starting from 0, the maximum drops a negative "no opinion" answer.
            preferred = std::max(preferred, gr->PreferredSize(axis));
        }
    }
    if (const auto* le = go.GetComponent<LayoutElement>(); le && le->enabled()) {
        const bool h = axis == Axis::Horizontal;
        // Negative fields count as unset and leave the measured value alone; 0 is a real override.
        if ((h ? le->minWidth : le->minHeight) >= 0) min = h ? le->minWidth : le->minHeight;
        if ((h ? le->preferredWidth : le->preferredHeight) >= 0)
            preferred = h ? le->preferredWidth : le->preferredHeight;
        if ((h ? le->flexibleWidth : le->flexibleHeight) >= 0)
            flexible = h ? le->flexibleWidth : le->flexibleHeight;
    }
    // Keeps preferred from falling below the minimum, which the std::clamp in
    // LinearLayoutGroup::SetChildren relies on for its bounds.
    preferred = std::max(preferred, min);
    return which == 0 ? min : which == 1 ? preferred : flexible;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        if (const auto* le = go->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    return out;
}

// ---- horizontal and vertical ----------------------------------------------------------------

namespace {

struct ChildSizes {
    float min, preferred, flexible;
};

// A child whose size the group does not control reports its present size as both minimum and
// preferred, so it neither shrinks nor grows. forceExpand gives even such a child a share of the
// surplus, which widens its cell but not the child.
ChildSizes SizesOf(const RectTransform& child, Axis axis, bool control, bool forceExpand) {
    ChildSizes s{};
    if (control) {
        s = {LayoutSize(child, axis, 0), LayoutSize(child, axis, 1), LayoutSize(child, axis, 2)};
    } else {
        const float size = child.rect().size()[A(axis)];
        s = {size, size, 0.0f};
    }
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

}  // namespace

// Along the group's direction the children's sizes add up; across it the largest one counts.
// `which` has the meaning it has in LayoutSize.
float LinearLayoutGroup::Total(Axis axis, int which) const {
    const bool main = (axis == Axis::Vertical) == vertical_;
    const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    const bool expand = axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
    float total = 0.0f;
    const auto children = LayoutChildren();
    for (RectTransform* c : children) {
        const ChildSizes s = SizesOf(*c, axis, control, expand);
        const float v = which == 0 ? s.min : which == 1 ? s.preferred : s.flexible;
        total = main ? total + v : std::max(total, v);
    }
    // Flexible values are weights, not lengths, so spacing and padding are not added to them.
    if (which == 2) return total;
    // Gaps lie between children: three children with spacing 10 add 20.
    if (main && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
    return total + PaddingOn(padding, axis);
}

float LinearLayoutGroup::MinSize(Axis axis) const {
    return Total(axis, 0);
}
float LinearLayoutGroup::PreferredSize(Axis axis) const {
    return std::max(Total(axis, 0), Total(axis, 1));
}
float LinearLayoutGroup::FlexibleSize(Axis axis) const {
    return Total(axis, 2);
}

void LinearLayoutGroup::SetChildren(Axis axis) {
    const RectTransform* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    auto children = LayoutChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    // True when the axis is the one the children are lined up along.
    const bool main = (axis == Axis::Vertical) == vertical_;
    const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    const bool expand = axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
    const float size = self->rect().size()[A(axis)];
    const float inner = size - PaddingOn(padding, axis);
    const float align = AlignmentOn(childAlignment, axis);

    // Across the group's direction each child is placed on its own. A controlled child takes the
    // inner size, but not less than its minimum nor, without a flexible weight, more than its
    // preferred size. With 100 inside, minimum 20 and preferred 60 it gets 60, and centring puts
    // it 20 after the padding.
    if (!main) {
        for (RectTransform* c : children) {
            const ChildSizes s = SizesOf(*c, axis, control, expand);
            const float required =
                control ? std::clamp(inner, s.min, s.flexible > 0 ? std::max(inner, s.min) : s.preferred)
                        : s.preferred;
            const float offset = PaddingStart(padding, axis) + (inner - required) * align;
            SetChildAlongAxis(*c, axis, offset, required);
        }
        return;
    }

    // These totals include padding and spacing, so they are compared with the full size and not
    // with `inner`.
    const float totalMin = Total(axis, 0), totalPref = PreferredSize(axis), totalFlex = Total(axis, 2);
    float pos = PaddingStart(padding, axis);
    // With any flexible weight the cells absorb the whole surplus, and nothing is left to align.
    if (totalFlex == 0.0f && totalPref < size) pos += (size - totalPref) * align;
    // How far the cells grow from minimum to preferred. Two children of minimum 20 and preferred
    // 60 with spacing 10 total 50 and 130; a size of 90 gives 0.5, so each cell is 40. Equal
    // totals are handled apart to avoid dividing by zero.
    const float lerp = totalMin != totalPref
                           ? std::clamp((size - totalMin) / (totalPref - totalMin), 0.0f, 1.0f)
                           : (size >= totalPref ? 1.0f : 0.0f);
    // Length handed out per unit of weight. If the same two children weigh 1 and 2 and the size is
    // 190, the surplus of 60 gives 20 per unit and cells of 80 and 100.
    const float flexMul = size > totalPref && totalFlex > 0.0f ? (size - totalPref) / totalFlex : 0.0f;
    for (RectTransform* c : children) {
        const ChildSizes s = SizesOf(*c, axis, control, expand);
        const float cell = s.min + (s.preferred - s.min) * lerp + s.flexible * flexMul;
        if (control) {
            SetChildAlongAxis(*c, axis, pos, cell);
        } else {
            // The child keeps its own length and is aligned within its cell; the next one still
            // starts after the whole cell.
            const float own = c->rect().size()[A(axis)];
            SetChildAlongAxis(*c, axis, pos + (cell - own) * align, own);
        }
        pos += cell + spacing;
    }
}

// ---- grid -----------------------------------------------------------------------------------

void GridLayoutGroup::CellCounts(int& columns, int& rows) const {
    // Both counts come out as at least 1, even without children, so SetChildren can divide by
    // them.
    const int n = static_cast<int>(LayoutChildren().size());
    const int count = std::max(1, constraintCount);
    const RectTransform* self = gameObject()->GetComponent<RectTransform>();
    const Vec2 size = self ? self->rect().size() : Vec2(0.0f);
    auto fitting = [&](float space, float cell, float gap) {
        // A row of k cells has k - 1 gaps, so one gap is added to the space before dividing: 320
        // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small constant keeps an exact
        // fit from being rounded down, and the maximum prevents division by zero.
        return std::max(1,
                        static_cast<int>(std::floor((space + gap + 0.001f) / std::max(cell + gap, 0.001f))));
    };
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        // Division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = std::max(1, (n + columns - 1) / columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = std::max(1, (n + rows - 1) / rows);
    } else if (startAxis == Axis::Horizontal) {
        // Not more columns than children, so that alignment works on the block actually filled.
        // This reads the group's width, so the number of rows is settled once the width is.
        columns =
            std::min(std::max(1, n), fitting(size.x - padding.left - padding.right, cellSize.x, spacing.x));
        rows = std::max(1, (n + columns - 1) / columns);
    } else {
        rows =
            std::min(std::max(1, n), fitting(size.y - padding.top - padding.bottom, cellSize.y, spacing.y));
        columns = std::max(1, (n + rows - 1) / rows);
    }
}

float GridLayoutGroup::MinSize(Axis axis) const {
    const int i = A(axis);
    const int n = static_cast<int>(LayoutChildren().size());
    // A flexible grid can shrink to a single cell on either axis. With a fixed count, the other
    // axis needs as many cells as the children fill.
    int cells = 1;
    if (axis == Axis::Horizontal && constraint == Constraint::FixedColumnCount)
        cells = std::max(1, constraintCount);
    else if (axis == Axis::Vertical && constraint == Constraint::FixedRowCount)
        cells = std::max(1, constraintCount);
    else if (constraint != Constraint::Flexible) {
        int c = 0, r = 0;
        CellCounts(c, r);
        cells = axis == Axis::Horizontal ? c : r;
    }
    // An empty grid asks for its padding alone.
    if (n == 0) cells = 0;
    return PaddingOn(padding, axis) + cellSize[i] * static_cast<float>(cells) +
           spacing[i] * static_cast<float>(std::max(0, cells - 1));
}

float GridLayoutGroup::PreferredSize(Axis axis) const {
    const int i = A(axis);
    const int n = static_cast<int>(LayoutChildren().size());
    int columns = 0, rows = 0;
    CellCounts(columns, rows);
    if (constraint == Constraint::Flexible &&
        axis == (startAxis == Axis::Horizontal ? Axis::Horizontal : Axis::Vertical)) {
        // Unconstrained along the filling axis: ask for a square-ish block.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        (axis == Axis::Horizontal ? columns : rows) = std::max(1, side);
    }
    int cells = axis == Axis::Horizontal ? columns : rows;
    if (n == 0) cells = 0;
    return PaddingOn(padding, axis) + cellSize[i] * static_cast<float>(cells) +
           spacing[i] * static_cast<float>(std::max(0, cells - 1));
}

void GridLayoutGroup::SetChildren(Axis axis) {
    const RectTransform* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    const auto children = LayoutChildren();
    int columns = 0, rows = 0;
    CellCounts(columns, rows);
    const int i = A(axis);
    const int cellsOnAxis = axis == Axis::Horizontal ? columns : rows;
    const float required =
        cellSize[i] * static_cast<float>(cellsOnAxis) + spacing[i] * static_cast<float>(cellsOnAxis - 1);
    const float inner = self->rect().size()[i] - PaddingOn(padding, axis);
    // When the cells need more room than there is, the difference is negative, and any alignment
    // but the start pushes them out past the starting edge.
    const float start = PaddingStart(padding, axis) + (inner - required) * AlignmentOn(childAlignment, axis);
    const bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (size_t k = 0; k < children.size(); ++k) {
        const int idx = static_cast<int>(k);
        // The start axis fills first: with 3 columns, child 5 lands in column 2 of row 1. From the
        // upper right corner the flip below turns column 2 into 0.
        int cx = startAxis == Axis::Horizontal ? idx % columns : idx / rows;
        int cy = startAxis == Axis::Horizontal ? idx / columns : idx % rows;
        if (flipX) cx = columns - 1 - cx;
        if (flipY) cy = rows - 1 - cy;
        // Rows count from the top, as SetChildAlongAxis does, so it is the lower start corners
        // that need flipY.
        const int cellIndex = axis == Axis::Horizontal ? cx : cy;
        SetChildAlongAxis(*children[k], axis,
                          start + (cellSize[i] + spacing[i]) * static_cast<float>(cellIndex), cellSize[i]);
    }
}

// ---- the pass -------------------------------------------------------------------------------

namespace {

void Visit(RectTransform& rt, Axis axis) {
    GameObject* go = rt.gameObject();
    // An inactive object ends the walk here, and its whole subtree keeps its old layout.
    if (!go->activeInHierarchy()) return;
    if (const auto* keep = go->GetComponent<AspectRatioFitter>();
        keep && keep->enabled() && keep->aspectRatio > 0.0f && axis == Axis::Horizontal) {
        const Vec2 room = rt.parentRect().size();
        // The widest size of this ratio that fits the parent: room of 400 x 200 at ratio 1.5 gives
        // min(400, 300) = 300, hence 300 x 200. Both dimensions are set in the horizontal pass.
        const float width = std::min(room.x, room.y * keep->aspectRatio);
        rt.SetAnchors(Vec2(0.5f), Vec2(0.5f));
        rt.SetSizeDelta({width, width / keep->aspectRatio});
    }
    // Has to come before the group places its children, because SetChildren reads the size set
    // here. LayoutSize measures the children itself, so they need not have been visited yet.
    if (const auto* fitter = go->GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) {
        const auto mode = axis == Axis::Horizontal ? fitter->horizontalFit : fitter->verticalFit;
        if (mode != ContentSizeFitter::FitMode::Unconstrained)
            rt.SetSizeWithCurrentAnchors(
                axis, LayoutSize(rt, axis, mode == ContentSizeFitter::FitMode::MinSize ? 0 : 1));
    }
    if (LayoutGroup* g = GroupOf(*go)) g->SetChildren(axis);
    // Children without a RectTransform are passed over along with everything below them.
    for (Transform* t : rt.transform()->children())
        if (auto* child = t->gameObject()->GetComponent<RectTransform>()) Visit(*child, axis);
}

}  // namespace

// The order matters: a grid filling row by row takes its column count from its width, and its
// height follows from that.
void RebuildLayout(RectTransform& root) {
    Visit(root, Axis::Horizontal);
    Visit(root, Axis::Vertical);
}

}  // namespace engine::ui
