/*
 * Moves a content rectangle under a view rectangle by writing its anchored position, driven by
 * drags, the wheel, a timed ease, or a glide with elastic spring-back. The pointer handlers set
 * state and may move the content at once; LateUpdate then advances a running ease, or else the
 * spring and glide, and measures the drag's speed for the release. Bounds are worked out afresh in
 * the view's local space on each use. Moves end in SetContentPosition, which guards locked axes
 * and raises the event. A drag or wheel step cancels an ease, and an ease zeroes the velocity.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Ease.h"

namespace engine::ui {

namespace {

// Damps a pull past the edge: the result grows with the pull but stays below viewSize. With a
// 400-unit view, a pull of 100 gives (1 - 1 / 1.1375) * 400, about 48.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A rectangle's corners mapped into another element's local space.
Rect BoundsIn(const RectTransform& of, const RectTransform& space) {
    Vec3 c[4];
    of.GetWorldCorners(c);
    Vec2 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : c) {
        Vec2 local;
        if (!space.ScreenToLocal(Vec2(p), local)) local = Vec2(p);
        lo = glm::min(lo, local);
        hi = glm::max(hi, local);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Rect b = BoundsIn(*c, *v);
    // Content smaller than the view counts as filling it from its pivot side.
    const Rect view = ViewBounds();
    // Growing the box to the view's size leaves small content one rest position. Content 100 wide
    // with pivot 0.5 in a 400-wide view has an excess of 300, so its box starts 150 further left
    // and is 400 wide.
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = view.size()[axis] - b.size()[axis];
        if (excess <= 0.0f) continue;
        const float shift = -excess * c->pivot()[axis];
        if (axis == 0) {
            b.x += shift;
            b.width = view.width;
        } else {
            b.y += shift;
            b.height = view.height;
        }
    }
    return b;
}

// Returns the shift that brings the content back to the view's edges once it has moved by delta.
// If the view spans 0..400 and the moved content 20..620, that is -20. delta is an
// anchored-position difference added straight to view-space bounds, so both spaces need the same
// scale and orientation.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    const Rect c = ContentBounds(), v = ViewBounds();
    const Vec2 min = c.min() + delta, max = c.max() + delta;
    const bool on[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!on[a]) continue;
        if (min[a] > v.min()[a] + 1e-3f)
            offset[a] = v.min()[a] - min[a];
        else if (max[a] < v.max()[a] - 1e-3f)
            offset[a] = v.max()[a] - max[a];
    }
    return offset;
}

// Locked axes keep their current value, and an unchanged position returns early, so listeners hear
// only of real moves.
void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vec2 current = c->anchoredPosition();
    if (!horizontal) p.x = current.x;
    if (!vertical) p.y = current.y;
    if (p == current) return;
    c->SetAnchoredPosition(p);
    onValueChanged.Raise(normalizedPosition());
}

Vec2 ScrollRect::LocalCursor(const PointerEventData& e) const {
    Vec2 local(0.0f);
    if (RectTransform* v = View()) v->ScreenToLocal(e.position, local);
    return local;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!dragEnabled || !content) return;
    animating_ = false;
    snapPending_ = false;
    // From where the finger went down, so the content stays under it past the drag threshold.
    PointerEventData start = e;
    start.position = e.pressPosition;
    pointerStart_ = LocalCursor(start);
    contentStart_ = content->anchoredPosition();
    // velocity keeps its value here; a glide halts because LateUpdate does not move the content
    // while dragging_ is set.
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !dragEnabled || !content) return;
    const Vec2 current = content->anchoredPosition();
    Vec2 pos = contentStart_ + (LocalCursor(e) - pointerStart_);
    // Adding offset puts the content back on the edge; Elastic then lets it out again by the
    // damped pull, subtracted because offset points inward. Dragged 100 past the edge of a
    // 400-unit view, it shows about 48 past.
    const Vec2 offset = CalculateOffset(pos - current);
    pos += offset;
    if (movementType == MovementType::Elastic) {
        const Rect v = ViewBounds();
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.0f) pos[a] -= RubberDelta(offset[a], v.size()[a]);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    snapPending_ = snapToChildren;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    Vec2 delta(e.scrollDelta.x, -e.scrollDelta.y);
    // With one free axis the larger wheel component wins, so a sideways wheel also moves a
    // vertical list: scrollDelta (3, -1) becomes (3, 1), then (0, 3).
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    animating_ = false;
    Vec2 pos = content->anchoredPosition() + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - content->anchoredPosition());
    SetContentPosition(pos);
    snapPending_ = snapToChildren;
}

void ScrollRect::StopMovement() {
    velocity = Vec2(0.0f);
    animating_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    StopMovement();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = static_cast<float>(Time::unscaledDeltaTime());
    if (dt <= 0.0f) return;

    if (animating_) {
        animTime_ += dt;
        const float t = animDuration_ > 0.0f ? std::clamp(animTime_ / animDuration_, 0.0f, 1.0f) : 1.0f;
        const float k = animEase_ ? animEase_(t) : EaseValue(Ease::OutCubic, t);
        SetContentPosition(animFrom_ + (animTo_ - animFrom_) * k);
        if (t >= 1.0f) animating_ = false;
        velocity = Vec2(0.0f);
        // Kept current so that a drag starting after the ease does not read the whole ease as one
        // frame's motion.
        prevPosition_ = c->anchoredPosition();
        return;
    }

    const Vec2 offset = CalculateOffset(Vec2(0.0f));
    if (!dragging_ && (offset != Vec2(0.0f) || velocity != Vec2(0.0f))) {
        Vec2 pos = c->anchoredPosition();
        const bool on[2] = {horizontal, vertical};
        for (int a = 0; a < 2; ++a) {
            if (!on[a]) {
                velocity[a] = 0.0f;
                continue;
            }
            // Past an edge the spring takes the axis over from the glide, even with inertia off,
            // and starts from the glide's velocity.
            if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
                float speed = velocity[a];
                pos[a] =
                    math::SmoothDamp(pos[a], pos[a] + offset[a], speed, elasticity, dt);  // the elastic edge
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity[a] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a
                // speed of 1000 is about 367 after half a second.
                velocity[a] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::abs(velocity[a]) < 1.0f) velocity[a] = 0.0f;
                pos[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
        SetContentPosition(pos);
    }
    if (dragging_ && inertia) {
        const Vec2 v = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the latest speed, by a sixth per frame at 60 frames per second. A finger
        // held still before release lets velocity die down, so the content is not flung.
        velocity += (v - velocity) * std::min(1.0f, dt * 10.0f);
    }
    prevPosition_ = c->anchoredPosition();

    if (snapPending_ && !dragging_ && glm::length(velocity) < snapSpeedThreshold &&
        CalculateOffset(Vec2(0.0f)) == Vec2(0.0f)) {
        snapPending_ = false;
        SnapToNearest();
    }
}

// With the view at 0..400 and the content at -150..450, 200 units are hidden and the result is 150
// / 200 = 0.75. It is not clamped, so an elastic pull reads below 0 or above 1. With nothing
// hidden there is no range to divide by, and the axis reads 0 or 1.
Vec2 ScrollRect::normalizedPosition() const {
    const Rect c = ContentBounds(), v = ViewBounds();
    Vec2 out(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float hidden = c.size()[a] - v.size()[a];
        if (hidden <= 1e-4f)
            out[a] = v.min()[a] > c.min()[a] + 1e-4f ? 1.0f : 0.0f;
        else
            out[a] = (v.min()[a] - c.min()[a]) / hidden;
    }
    return out;
}

// The inverse of normalizedPosition: finds where the content's lower edge must lie and moves by
// the difference. For 0.75 with 200 hidden, that edge goes 150 below the view's.
Vec2 ScrollRect::ContentPositionFor(Vec2 normalized) const {
    RectTransform* ct = content.get();
    if (!ct) return Vec2(0.0f);
    const Rect c = ContentBounds(), v = ViewBounds();
    Vec2 pos = ct->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
        const float hidden = c.size()[a] - v.size()[a];
        const float minPos = v.min()[a] - std::clamp(normalized[a], 0.0f, 1.0f) * std::max(hidden, 0.0f);
        pos[a] += minPos - c.min()[a];
    }
    return pos;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    animating_ = false;
    velocity = Vec2(0.0f);
    SetContentPosition(ContentPositionFor(p));
}

// The target is fixed here, so content resized during the ease does not shift it. A duration of
// zero or less jumps at once.
void ScrollRect::StartAnimation(Vec2 target, float duration, std::function<float(float)> ease) {
    RectTransform* c = content.get();
    if (!c) return;
    velocity = Vec2(0.0f);
    if (duration <= 0.0f) {
        animating_ = false;
        SetContentPosition(target);
        return;
    }
    animFrom_ = c->anchoredPosition();
    animTo_ = target;
    animTime_ = 0.0f;
    animDuration_ = duration;
    animEase_ = std::move(ease);
    animating_ = true;
}

void ScrollRect::ScrollTo(Vec2 normalized, float duration, std::function<float(float)> ease) {
    StartAnimation(ContentPositionFor(normalized), duration, std::move(ease));
}

void ScrollRect::ScrollToChild(const RectTransform& child, float duration, std::function<float(float)> ease) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    const Vec2 shift = ViewBounds().center() - BoundsIn(child, *v).center();
    Vec2 target = c->anchoredPosition() + shift;
    // Limits the target to the edges, so a child near an end stops short of the centre.
    target += CalculateOffset(target - c->anchoredPosition());
    StartAnimation(target, duration, std::move(ease));
}

// Considers direct children only. Distance ignores locked axes, and the strict comparison keeps
// the first child on a tie.
void ScrollRect::SnapToNearest() {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    const Vec2 centre = ViewBounds().center();
    const RectTransform* best = nullptr;
    float bestDistance = 1e30f;
    for (Transform* t : c->transform()->children()) {
        if (!t->gameObject()->activeInHierarchy()) continue;
        const auto* rt = t->gameObject()->GetComponent<RectTransform>();
        if (!rt) continue;
        Vec2 d = BoundsIn(*rt, *v).center() - centre;
        if (!horizontal) d.x = 0.0f;
        if (!vertical) d.y = 0.0f;
        const float dist = glm::length(d);
        if (dist < bestDistance) {
            bestDistance = dist;
            best = rt;
        }
    }
    if (best) ScrollToChild(*best, snapDuration);
}

}  // namespace engine::ui
