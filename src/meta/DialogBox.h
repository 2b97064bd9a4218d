#pragma once
// The menu's one-button notice box: title, message (colour tags allowed), a titled main button,
// a picture (the coin for cash notices, the levels picture otherwise) and an optional answer
// callback. The main button answers true, the dismiss button false.
//
// A notice is answered once: the callback is taken on answering and the buttons are ignored
// while the box plays its closing animation, so a double tap never grants twice.

#include <functional>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Sprite.h"

namespace engine {
class Animator;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace HX {

class DialogBox : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> Title;
    engine::Ref<engine::ui::Text> Msg;
    engine::Ref<engine::ui::Text> ButtonTitle;
    engine::Ref<engine::ui::Image> Icon;
    engine::ui::SpritePtr coinsIcon;        // cash notices
    engine::ui::SpritePtr LevelsIcon;       // every other notice
    engine::Ref<engine::GameObject> panel;  // what Show opens and Hide closes; this object when empty

    // What the box shows now (the labels follow when they are set).
    std::string title;
    std::string msg;
    std::string buttonTitle;
    bool showCoinsIcon = false;  // coin picture instead of the levels picture
    bool isShown = false;
    bool closing = false;              // answered; the closing animation runs
    int showCount = 0;                 // notices opened so far
    std::function<void(bool)> result;  // answer callback of the notice shown, may be empty

    static void RegisterOperations(engine::OperationTable& ops);

    // Fills and opens the box; a notice still on screen is replaced.
    void Show(const std::string& title, const std::string& msg, const std::string& buttonTitle,
              std::function<void(bool)> buttonCall, bool showCoinsIcon);
    // The answer: true from the main button, false from the dismiss button. With an animator the
    // box plays "Quit", whose clip ends in Hide; else it closes at once.
    void OnButtonCall(bool value);
    void Hide();

  private:
    engine::GameObject* Panel() const;
};

}  // namespace HX
