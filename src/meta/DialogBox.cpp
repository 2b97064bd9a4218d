#include "meta/DialogBox.h"

namespace HX {

void DialogBox::Show(const std::string& newTitle, const std::string& newMsg,
                     const std::string& newButtonTitle, std::function<void(bool)> buttonCall, bool coins) {
    title = newTitle;
    msg = newMsg;
    buttonTitle = newButtonTitle;
    result = std::move(buttonCall);
    showCoinsIcon = coins;
    isShown = true;
    ++showCount;
}

void DialogBox::OnButtonCall(bool value) {
    // The callback may open the next notice, so take it before closing this one.
    auto answer = std::move(result);
    result = nullptr;
    Hide();
    if (answer) answer(value);
}

void DialogBox::Hide() {
    isShown = false;
}

}  // namespace HX
