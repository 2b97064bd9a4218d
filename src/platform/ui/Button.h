#pragma once
// Controls that can be pressed. A Selectable tints its target graphic for its state (normal,
// pressed, disabled) and is interactable only while its own flag and every canvas group above it
// allow. A Button raises onClick when a press is released over it (and did not turn into a drag).
//
// Game code wires buttons when a panel starts:
//   button->onClick.RemoveAll();
//   button->onClick.Add([this] { OnPlayButton(); });

#include <functional>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;          // tinted by state; the graphic on this object when not set
    Color normalColor = Color::White();  // multiplies the target graphic's colour
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Own flag and the canvas groups above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    // Applies the tint for the current state (the canvas calls it every frame).
    void RefreshState();

  protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
    bool pressed_ = false;
};

class Button final : public Selectable, public PointerClickHandler {
  public:
    Event<> onClick;     // listeners: Add returns an id for Remove; RemoveAll clears them
    int clickSound = 0;  // sound index handed to the click hook (the game's click sounds)

    // Raised for every click of every button before its listeners: the audio module plugs the
    // interface click sound in here.
    static Event<Button&>& onAnyClick();

    void OnPointerClick(PointerEventData& e) override;
    // A click from code (tests, keyboard shortcuts), honouring `interactable`.
    void Press();
};

// Holds a named virtual input button while a finger is down on it (the HUD's fire, aim, left
// and right controls).
class InputButton final : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    std::string buttonName = "Fire1";

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override;

  private:
    int fingers_ = 0;
};

// A virtual stick: a drag on it sets two named axes from the finger's offset (-1..1).
class InputStick final : public Component,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler {
  public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float range = 100.0f;     // canvas units of travel for a full deflection
    Ref<RectTransform> knob;  // moved with the finger when set

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnDisable() override;

  private:
    void Release();
};

}  // namespace engine::ui
