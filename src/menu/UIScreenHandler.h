#pragma once
// The controller of the menu scene. Only what the game-wide services call on it is here so far:
// the general notice box and the labels of the remove-ads video offer.

#include <string>
#include <vector>

#include "meta/DialogBox.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace HX::UI {

class UIScreenHandler : public engine::Component {
  public:
    static inline UIScreenHandler* Instance = nullptr;  // the menu's live controller

    engine::Ref<DialogBox> GetDialogBox;  // the general notice box, used by Controller::ShowDialog
    // Texts of the remove-ads progress labels ("1/3").
    std::vector<std::string> RemoveAdsVideosText;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace HX::UI
