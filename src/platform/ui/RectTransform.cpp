/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a Transform
 * position, and back again when something else moved the Transform. Rectangles are computed on
 * demand, recursing up through the parents. The plain field setters keep one order: pick up an
 * outside move while the old anchors still hold, change the field, then sync. The last written
 * position is what tells an outside move from our own.
 */
#include "platform/ui/RectTransform.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace engine::ui {

RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

// Looks one level up only: a plain object in between ends the chain, and the anchors then add
// nothing to the size.
RectTransform* RectTransform::parentRectTransform() const {
    Transform* parent = transform() ? transform()->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    if (auto* p = parentRectTransform()) return p->rect();
    return {};
}

// In a parent 800 wide, anchors 0.25 to 0.75 and a size delta of 20 give 0.5 * 800 + 20 = 420; a
// pivot of 0.5 puts x at -210.
Rect RectTransform::rect() const {
    const Vec2 parentSize = parentRect().size();
    const Vec2 size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
    const Rect p = parentRect();
    const Vec2 anchorPoint = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return p.min() + anchorPoint * p.size();
}

// Converts a changed position with the current anchors and pivot, so it must run before they
// change. It does nothing until the first sync; up to then the fields win over the Transform.
void RectTransform::PickUpExternalMove() const {
    if (!written_ || !transform()) return;
    const Vec3 local = transform()->localPosition();
    if (Vec2(local) != lastWritten_) {
        anchoredPosition_ = Vec2(local) - AnchorReference();
        lastWritten_ = Vec2(local);
    }
}

Vec2 RectTransform::anchoredPosition() const {
    PickUpExternalMove();
    return anchoredPosition_;
}

void RectTransform::SyncTransform() {
    // Finds nothing new right after a setter has called it, so the value that setter stored
    // survives.
    PickUpExternalMove();
    Transform* t = transform();
    if (!t) return;
    const Vec2 p = AnchorReference() + anchoredPosition_;
    const Vec3 local = t->localPosition();
    if (Vec2(local) != p) t->SetLocalPosition({p.x, p.y, local.z});
    lastWritten_ = p;
    written_ = true;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    PickUpExternalMove();
    anchorMin_ = v;
    SyncTransform();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    PickUpExternalMove();
    anchorMax_ = v;
    SyncTransform();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    PickUpExternalMove();
    anchorMin_ = min;
    anchorMax_ = max;
    SyncTransform();
}
void RectTransform::SetPivot(Vec2 v) {
    PickUpExternalMove();
    pivot_ = v;
    SyncTransform();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    PickUpExternalMove();
    anchoredPosition_ = v;
    SyncTransform();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    PickUpExternalMove();
    sizeDelta_ = v;
    SyncTransform();
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_);
}

// Keeps offsetMax where it is. With pivot 0.5, position 0 and size delta 100, going from -50 to
// -70 gives size delta 120 and position -10.
void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    SetAnchoredPosition(anchoredPosition_ + offset * (Vec2(1.0f) - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    SetAnchoredPosition(anchoredPosition_ + offset * pivot_);
}

// Needs no pick-up first: the position is reset to zero, so an outside move is dropped anyway.
void RectTransform::Stretch() {
    anchorMin_ = Vec2(0.0f);
    anchorMax_ = Vec2(1.0f);
    sizeDelta_ = Vec2(0.0f);
    SetAnchoredPosition(Vec2(0.0f));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const float parentSize = parentRect().size()[i];
    Vec2 sd = sizeDelta_;
    // Parent 800, anchor span 0.5, wanted size 300: the delta is 300 - 400 = -100.
    sd[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    PickUpExternalMove();
    const float anchor = fromEnd ? 1.0f : 0.0f;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // Both anchors lie on the edge, so the delta is the whole size. Right edge, inset 10, size
    // 100, pivot 0.5: -10 - 50 = -60.
    anchoredPosition_[axis] = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    SyncTransform();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const Rect r = rect();
    const Mat4 m = transform()->localToWorldMatrix();
    out[0] = Vec3(m * Vec4(r.x, r.y, 0, 1));
    out[1] = Vec3(m * Vec4(r.x, r.y + r.height, 0, 1));
    out[2] = Vec3(m * Vec4(r.x + r.width, r.y + r.height, 0, 1));
    out[3] = Vec3(m * Vec4(r.x + r.width, r.y, 0, 1));
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    const Mat4 m = transform()->localToWorldMatrix();
    // The plane of the element: z is dropped, so invert the 2-D part of the matrix.
    const glm::mat2 a{Vec2(m[0]), Vec2(m[1])};
    const float det = glm::determinant(a);
    // A zero scale on either axis has no inverse; `local` is then left unwritten.
    if (std::abs(det) < 1e-12f) return false;
    local = glm::inverse(a) * (screen - Vec2(m[3]));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenToLocal(screen, local) && rect().Contains(local);
}

}  // namespace engine::ui
