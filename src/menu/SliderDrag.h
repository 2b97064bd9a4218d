#pragma once
// The scope's zoom dial on the HUD: dragging it up or down turns the dial picture, sets the
// mission's aim field of view and shows the magnification.

#include "platform/object/Component.h"
#include "platform/ui/EventSystem.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace HX {

class SliderDrag : public engine::Component,
                   public engine::ui::BeginDragHandler,
                   public engine::ui::DragHandler {
  public:
    engine::Ref<engine::Transform> rotater;        // the dial picture, turned about its z axis
    engine::Ref<engine::ui::Text> zoomX;           // magnification, "12.00" .. "04.00"
    float rotSpeed = 5.0f;                         // degrees of dial per pixel of drag, times 0.0175
    float rotY = 0.0f;                             // degrees: current dial angle [minLimit .. maxLimit]
    float maxLimit = 65.0f;                        // degrees: widest view (GameController::kMaxZoom)
    float minLimit = 5.0f;                         // degrees: closest view (GameController::kMinZoom)
    bool IsFirst = true;                           // the first set-up plays no dial sound
    engine::Ref<engine::AudioSource> audioSource;  // the dial's sound, found at the first activation

    void OnEnable() override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;

    // Clamps the angle, turns the dial, writes the mission's zoom and the magnification text.
    void SetData();
};

}  // namespace HX
