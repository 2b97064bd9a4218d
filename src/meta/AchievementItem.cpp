/*
 * Fills one achievement tile from its own copy of an entry and passes the collect tap on to the
 * controller. Set stores the copy and its position, then SetData writes whichever widgets are
 * linked and hooks up the button. CollectReward addresses the controller's entry by that position,
 * copies it back and runs SetData again.
 */
#include "meta/AchievementItem.h"

#include <string>

#include "core/Controller.h"
#include "menu/SoundController.h"
#include "menu/UIScreenHandler.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace HX {

void AchievementItem::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("SetData", &AchievementItem::SetData);
    ops.Add("CollectReward", &AchievementItem::CollectReward);
}

void AchievementItem::Set(const Achievement::Item& entry, size_t position) {
    item = entry;
    index = position;
    hasItem = true;
    SetData();
}

void AchievementItem::SetData() {
    if (!hasItem) return;
    if (auto* t = title.get()) t->text = item.Title;
    if (auto* t = detail.get()) t->text = item.Detail;
    if (auto* t = count.get())
        t->text = std::to_string(item.CurrentCount) + " / " + std::to_string(item.MaxCount);
    if (auto* i = icon.get(); i && item.Icon) i->sprite = item.Icon;
    if (auto* t = rewardText.get()) t->text = Controller::GetArrangeAmount(std::to_string(item.reward));
    // Content refuses a target of 0; an empty bar is what such an entry would show.
    if (auto* f = filler.get())
        f->fillAmount = item.MaxCount > 0
                            ? static_cast<float>(item.CurrentCount) / static_cast<float>(item.MaxCount)
                            : 0.0f;
    // The collect button shows only between reaching the target and collecting: 10 of 10
    // uncollected shows it, 9 of 10 hides it.
    if (auto* b = completed.get())
        b->gameObject()->SetActive(item.CurrentCount >= item.MaxCount && !item.IsCollected);
    if (auto* c = collected.get()) c->SetActive(item.IsCollected);
    if (!item.IsCollected) {
        if (auto* b = completed.get()) {
            // SetData runs again after a collect attempt, so the old listener goes first;
            // otherwise listeners would pile up and one tap would call CollectReward several
            // times.
            b->onClick.RemoveAll();
            b->onClick.Add([self = engine::Ref<AchievementItem>(this)] {
                if (auto* tile = self.get()) tile->CollectReward();
            });
        }
    }
}

void AchievementItem::CollectReward() {
    Controller* game = Controller::Instance;
    if (!game || item.IsCollected) return;
    if (game->CollectAchievement(index)) {
        if (auto* sound = SoundController::Instance) sound->Click(1);
        if (auto* menu = UI::UIScreenHandler::Instance) menu->UpdateEeconomy(2);
    }
    // The copy is renewed after a refused collect too, so the tile follows the controller's entry.
    // A position past the end of the list keeps the old copy.
    if (index < game->achievements.size()) item = game->achievements[index];
    SetData();
}

}  // namespace HX
