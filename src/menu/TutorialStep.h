#pragma once
// One step of the guided menu tour: the control the player is led to tap, the panel it sits on,
// and what shows or hides while the step is up. The tour's content names the objects by path in
// the built menu ("MenuCanvas/Screens/MainScreen/Play"); Resolve looks them up when the step
// begins, so a control that moved (or was made at run time) is still found.

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace HX {

class TutorialStep : public engine::Component {
  public:
    std::string Name;                               // step name, in the analytics event
    float nextStepTime = 0.3f;                      // seconds from the tap to the next step; >= 0
    engine::Ref<engine::Transform> panel;           // receives the panel blocker
    engine::Ref<engine::ui::RectTransform> button;  // the control to tap (a button or holds one)
    engine::Ref<engine::GameObject> hint;           // optional: shown during the step
    engine::Ref<engine::GameObject> disableObject;  // optional: hidden during the step
    bool IsScroller = false;                        // the control sits in a scrolling list
    bool singleBlocker = false;                     // no panel blocker for this step

    // Where the objects are in the built menu; an empty path leaves its field as it is.
    std::string panelPath, buttonPath, hintPath, disablePath;
    std::string source;  // where the step is written, for messages ("tutorials.xml:12")

    // Looks the paths up. False, with `problem` naming the path, when the control is not there or
    // carries no button (on itself or among its children); an optional object that is not found
    // is logged and left out.
    bool Resolve(std::string& problem);
    // The button the tour waits for: the control's own, else the first among its children.
    engine::ui::Button* TapTarget() const;
};

}  // namespace HX
