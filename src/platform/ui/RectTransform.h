#pragma once
// The placement of an interface element inside its parent's rectangle. Canvas units, +x right,
// +y up. The element's rectangle is the parent's rectangle cut by the anchors (fractions of the
// parent) plus sizeDelta; the pivot (fraction of the element) sits at anchoredPosition from the
// anchors' reference point. The object's Transform carries the result (local position of the
// pivot relative to the parent's pivot), so rotation and scale of the Transform apply to the
// element and its children, and moving the Transform directly is picked up again.

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// An axis-aligned rectangle: position of the lower left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

class RectTransform final : public Component {
  public:
    // The RectTransform of `object`, added when it has none.
    static RectTransform* Of(GameObject* object);

    Vec2 anchorMin() const { return anchorMin_; }  // fractions of the parent, 0..1
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }          // fraction of this rectangle, 0..1
    Vec2 anchoredPosition() const;                 // canvas units
    Vec2 sizeDelta() const { return sizeDelta_; }  // canvas units added to the anchored span
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);

    // Edges relative to the anchor corners: lower left and upper right.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // Fills the parent exactly (anchors 0..1, offsets 0).
    void Stretch();
    // Size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins one edge at `inset` from the parent's matching edge with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle in local space (relative to the pivot), from the current fields.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // The parent's rectangle (a parent without a RectTransform has an empty one).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Corners in world space (screen pixels for an overlay canvas, +y up): lower left, upper
    // left, upper right, lower right. Valid once the canvas has placed the element this frame.
    void GetWorldCorners(Vec3 out[4]) const;
    // Screen point (pixels, +y up) to this element's local space; false when the element is
    // degenerate (zero scale).
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // Writes the Transform's local position from the fields (the canvas does it every frame).
    void SyncTransform();

  private:
    void PickUpExternalMove() const;
    Vec2 AnchorReference() const;  // in the parent's local space

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{0.0f, 0.0f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    mutable Vec2 lastWritten_{0.0f, 0.0f};  // local position we wrote; anything else is a move
    mutable bool written_ = false;
};

}  // namespace engine::ui
