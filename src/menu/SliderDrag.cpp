/*
 * Keeps one dial angle and derives everything else from it: drags add to the angle, and SetData
 * clamps it and passes it on to the picture, the mission's zoom and the label.
 */
#include "menu/SliderDrag.h"

#include <algorithm>

#include "mission/GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Text.h"

namespace HX {

void SliderDrag::OnEnable() {
    if (!IsFirst) return;
    audioSource = gameObject()->GetComponent<engine::AudioSource>();
    SetData();
    // Cleared after SetData, which plays the sound only when this is false. Later activations keep
    // the current angle.
    IsFirst = false;
}

void SliderDrag::OnBeginDrag(engine::ui::PointerEventData&) {}

void SliderDrag::OnDrag(engine::ui::PointerEventData& e) {
    rotY += e.delta.y * rotSpeed * 0.017453292f;
    SetData();
}

void SliderDrag::SetData() {
    // Limits given the wrong way round must not make the clamp undefined.
    rotY = std::clamp(rotY, std::min(minLimit, maxLimit), std::max(minLimit, maxLimit));
    if (auto* dial = rotater.get()) dial->SetLocalEulerAngles({0.0f, 0.0f, rotY});
    const float span = maxLimit - minLimit;
    // Share of the travel in percent: 35 between 5 and 65 gives 50, which is the middle zoom and
    // "08.00". Equal or reversed limits give 0 instead of a division by zero.
    const float q = span > 0.0f ? (rotY - minLimit) / span * 100.0f : 0.0f;
    constexpr float range = GameController::kMaxZoom - GameController::kMinZoom;
    if (auto* gc = GameController::Existing()) gc->zoomValue = q * range / 100.0f + GameController::kMinZoom;
    if (auto* label = zoomX.get())
        label->text = engine::text::FormatPattern(q * -8.0f / 100.0f + 12.0f, "00.00");
    if (!IsFirst) {
        // A running sound is left alone, so a stream of drag events does not restart it.
        if (auto* source = audioSource.get(); source && !source->isPlaying()) source->Play();
    }
}

}  // namespace HX
