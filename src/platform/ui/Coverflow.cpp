/*
 * Moves a row of cells by one number, the scroll position, and reports the resulting places
 * through events. Drags, jumps, eased scrolls and glides all change it through SetPosition, which
 * clamps it and raises the events. LateUpdate advances one kind of motion per frame: an eased
 * scroll first, then drag tracking, then the glide, whose end can start a snap that is itself an
 * eased scroll.
 */
#include "platform/ui/Coverflow.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

float Coverflow::Clamped(float p) const {
    if (count_ <= 0) return 0.0f;
    return std::clamp(p, 0.0f, static_cast<float>(count_ - 1));
}

int Coverflow::selectedIndex() const {
    if (count_ <= 0) return -1;
    // Rounds to the nearest cell with halves going up, so position 2.5 selects cell 3.
    return std::clamp(static_cast<int>(std::lround(position_)), 0, count_ - 1);
}

float Coverflow::CellPosition(int index) const {
    if (count_ <= 0) return middle;
    // With the default interval of 0.2 and position 2, cell 3 sits at 0.5 + 1 * 0.2 = 0.7 and cell
    // 0 at 0.1.
    return middle + (static_cast<float>(index) - position_) * cellInterval;
}

// Every cell is placed before the selection is announced, so a selection listener finds the row
// already laid out. The cell events go out on each call, even if the position is unchanged.
void Coverflow::SetPosition(float p) {
    position_ = Clamped(p);
    for (int i = 0; i < count_; ++i) onCellPosition.Raise(i, CellPosition(i));
    const int now = selectedIndex();
    if (now != selected_) {
        selected_ = now;
        if (now >= 0) onSelectionChanged.Raise(now);
    }
}

void Coverflow::SetTotalCount(int count) {
    count_ = std::max(0, count);
    StopMovement();
    dragging_ = false;
    snapPending_ = false;
    if (count_ == 0) {
        position_ = 0.0f;
        selected_ = -1;
        return;
    }
    // A new set of cells: the selection is announced anew even when its index stays.
    selected_ = -1;
    SetPosition(position_);
}

void Coverflow::JumpTo(int index) {
    if (count_ <= 0) return;
    StopMovement();
    SetPosition(static_cast<float>(index));
}

void Coverflow::ScrollTo(int index, float duration, Ease ease) {
    if (count_ <= 0) return;
    const float target = Clamped(static_cast<float>(index));
    velocity_ = 0.0f;
    snapPending_ = false;
    // A duration of zero or less jumps straight there, which also keeps LateUpdate from dividing
    // by it.
    if (duration <= 0.0f) {
        animating_ = false;
        SetPosition(target);
        return;
    }
    animFrom_ = position_;
    animTo_ = target;
    animTime_ = 0.0f;
    animDuration_ = duration;
    animEase_ = ease;
    animating_ = true;
}

void Coverflow::StopMovement() {
    velocity_ = 0.0f;
    animating_ = false;
}

void Coverflow::OnDisable() {
    dragging_ = false;
    snapPending_ = false;
    StopMovement();
}

void Coverflow::OnBeginDrag(PointerEventData& e) {
    if (!dragEnabled || count_ <= 0) return;
    StopMovement();
    snapPending_ = false;
    dragging_ = true;
    dragStartPosition_ = position_;
    dragStartX_ = e.pressPosition.x;
    prevPosition_ = position_;
}

void Coverflow::OnDrag(PointerEventData& e) {
    if (!dragging_ || !dragEnabled || count_ <= 0) return;
    float width = 0.0f;
    if (const auto* rect = gameObject()->GetComponent<RectTransform>()) {
        Vec3 c[4];
        rect->GetWorldCorners(c);
        width = std::abs(c[2].x - c[0].x);
    }
    if (width <= 0.0f || cellInterval <= 0.0f) return;
    // Dragging right brings the cells on the left into the middle.
    SetPosition(dragStartPosition_ - (e.position.x - dragStartX_) / (width * cellInterval));
}

void Coverflow::OnEndDrag(PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    if (!inertia) velocity_ = 0.0f;
    snapPending_ = snap;
}

void Coverflow::Snap() {
    snapPending_ = false;
    velocity_ = 0.0f;
    const int nearest = selectedIndex();
    if (nearest < 0) return;
    if (std::abs(position_ - static_cast<float>(nearest)) < 1e-4f) {
        SetPosition(static_cast<float>(nearest));
        return;
    }
    ScrollTo(nearest, snapDuration, Ease::OutCubic);
}

void Coverflow::LateUpdate() {
    if (count_ <= 0) return;
    const float dt = static_cast<float>(Time::unscaledDeltaTime());
    if (dt <= 0.0f) return;

    if (animating_) {
        animTime_ += dt;
        const float t = std::clamp(animTime_ / animDuration_, 0.0f, 1.0f);
        SetPosition(animFrom_ + (animTo_ - animFrom_) * EaseValue(animEase_, t));
        if (t >= 1.0f) animating_ = false;
        return;
    }
    if (dragging_) {
        if (inertia) {
            const float v = (position_ - prevPosition_) / dt;
            // Smooths the finger speed over several frames: at dt 0.02 the velocity moves a fifth
            // of the way to the latest reading.
            velocity_ += (v - velocity_) * std::min(1.0f, dt * 10.0f);
        }
        prevPosition_ = position_;
        return;
    }
    if (velocity_ != 0.0f) {
        // Raising the rate to dt makes the slowdown independent of frame rate: with 0.03, a second
        // of gliding leaves 3% of the speed.
        velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        const float before = position_;
        SetPosition(position_ + velocity_ * dt);
        // Stopped by an end of the row, or slow enough to settle.
        if (position_ == before || std::abs(velocity_) < 1e-3f) velocity_ = 0.0f;
    }
    // A release without inertia has zero velocity and snaps on the next update, if snapVelocity is
    // above zero.
    if (snapPending_ && std::abs(velocity_) < snapVelocity) Snap();
}

}  // namespace engine::ui
