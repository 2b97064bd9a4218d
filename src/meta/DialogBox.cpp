#include "meta/DialogBox.h"

#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace HX {

void DialogBox::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnButtonCall", &DialogBox::OnButtonCall);
    ops.Add("Hide", &DialogBox::Hide);
}

engine::GameObject* DialogBox::Panel() const {
    engine::GameObject* p = panel.get();
    return p ? p : gameObject();
}

void DialogBox::Show(const std::string& newTitle, const std::string& newMsg,
                     const std::string& newButtonTitle, std::function<void(bool)> buttonCall, bool coins) {
    title = newTitle;
    msg = newMsg;
    buttonTitle = newButtonTitle;
    result = std::move(buttonCall);
    showCoinsIcon = coins;
    if (auto* t = Title.get()) t->text = title;
    if (auto* t = Msg.get()) t->text = msg;
    if (auto* t = ButtonTitle.get()) t->text = buttonTitle;
    if (auto* i = Icon.get()) i->sprite = coins ? coinsIcon : LevelsIcon;
    isShown = true;
    closing = false;
    ++showCount;
    if (engine::GameObject* p = Panel()) {
        p->SetActive(true);
        // Each notice opens anew, also after a closing animation left the box faded out.
        if (auto* animator = p->GetComponent<engine::Animator>()) animator->Play("Open", 0, 0.0f);
    }
}

void DialogBox::OnButtonCall(bool value) {
    if (!isShown || closing) return;  // answered already: the closing animation is running
    // The callback may open the next notice, so take it before closing this one.
    auto answer = std::move(result);
    result = nullptr;
    engine::GameObject* p = Panel();
    engine::Animator* animator = p ? p->GetComponent<engine::Animator>() : nullptr;
    if (animator && p->activeInHierarchy()) {
        closing = true;
        animator->SetTrigger("Quit");
    } else {
        Hide();
    }
    if (answer) answer(value);
}

void DialogBox::Hide() {
    isShown = false;
    closing = false;
    if (engine::GameObject* p = Panel()) p->SetActive(false);
}

}  // namespace HX
