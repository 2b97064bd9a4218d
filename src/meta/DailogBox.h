#pragma once
// A yes/no panel of the GameBox service: a title, a detail, the two button captions and a
// picture. Its yes button raises GameBox::Yes and leaves the panel open (closing is the
// listeners' affair); its no and back buttons raise GameBox::No and close it. Without a GameBox
// in the scene the buttons only close what they would close.

#include "meta/GameBox.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace HX {

class DailogBox : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> title, detail, positive, negative;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Button> Yes, No, Back;

    void Start() override;  // wires the buttons
    static void RegisterOperations(engine::OperationTable& ops);

    // Fills the panel; the caller opens it.
    void Show(const GameBox::Message& _msg);
    void OnYesButtonClick();
    void OnNoButtonClick();
};

}  // namespace HX
