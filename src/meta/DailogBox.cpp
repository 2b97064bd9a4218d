/*
 * Connects a panel's buttons to the GameBox service and fills its widgets from a message. Start
 * hooks up the buttons, Show writes the texts and hides what the message leaves empty, and a tap
 * goes to the GameBox found at that moment.
 */
#include "meta/DailogBox.h"

#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace HX {

void DailogBox::Start() {
    const engine::Ref<DailogBox> self(this);
    auto wire = [&](engine::ui::Button* button, void (DailogBox::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAll();
        // The listener holds a Ref and tests it at the tap instead of keeping a bare pointer to
        // the box.
        button->onClick.Add([self, handler] {
            if (auto* box = self.get()) (box->*handler)();
        });
    };
    wire(Yes.get(), &DailogBox::OnYesButtonClick);
    wire(No.get(), &DailogBox::OnNoButtonClick);
    wire(Back.get(), &DailogBox::OnNoButtonClick);
}

void DailogBox::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnYesButtonClick", &DailogBox::OnYesButtonClick);
    ops.Add("OnNoButtonClick", &DailogBox::OnNoButtonClick);
}

void DailogBox::Show(const GameBox::Message& _msg) {
    if (auto* t = title.get()) t->text = _msg.Title;
    if (auto* t = detail.get()) t->text = _msg.Detail;
    if (auto* t = positive.get()) t->text = _msg.Positive;
    if (auto* t = negative.get()) t->text = _msg.Negative;
    if (auto* i = icon.get()) {
        i->sprite = _msg.Icon;
        i->gameObject()->SetActive(_msg.Icon != nullptr);
    }
    // An empty caption hides its button, so a message with only Positive set becomes a one-button
    // notice. Back is not touched here.
    if (auto* b = Yes.get()) b->gameObject()->SetActive(!_msg.Positive.empty());
    if (auto* b = No.get()) b->gameObject()->SetActive(!_msg.Negative.empty());
}

void DailogBox::OnYesButtonClick() {
    if (GameBox* box = GameBox::Instance()) box->OnYesEvent();
}

void DailogBox::OnNoButtonClick() {
    if (GameBox* box = GameBox::Instance()) box->OnNOEvent();
    gameObject()->SetActive(false);
}

}  // namespace HX
