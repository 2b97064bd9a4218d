#pragma once
// The menu's one-button notice box: title, message, a titled main button and an optional answer
// callback. For now it records what it was asked to show; the panel, its labels and pictures come
// with the menu scene.

#include <functional>
#include <string>

#include "platform/object/Component.h"

namespace HX {

class DialogBox : public engine::Component {
  public:
    // What the box shows now.
    std::string title;
    std::string msg;
    std::string buttonTitle;
    bool showCoinsIcon = false;  // coin picture instead of the levels picture
    bool isShown = false;
    int showCount = 0;                 // notices opened so far
    std::function<void(bool)> result;  // answer callback of the notice shown, may be empty

    // Fills and opens the box; a notice still on screen is replaced.
    void Show(const std::string& title, const std::string& msg, const std::string& buttonTitle,
              std::function<void(bool)> buttonCall, bool showCoinsIcon);
    // The answer: true from the main button, false from the dismiss button. Closes the box.
    void OnButtonCall(bool value);
    void Hide();
};

}  // namespace HX
