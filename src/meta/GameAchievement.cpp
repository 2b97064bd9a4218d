/*
 * Fills the achievements list on activation. The controller's entries are refreshed first, then
 * the template tile is cloned under the group and each clone gets its entry and index.
 */
#include "meta/GameAchievement.h"

#include "core/Controller.h"
#include "meta/AchievementItem.h"
#include "platform/object/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace HX {

void GameAchievement::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("Create", &GameAchievement::Create);
}

void GameAchievement::Create() {
    Controller* game = Controller::Instance;
    const AchievementItem* tile = itemTemplate.get();
    engine::ui::RectTransform* group = uiGroup.get();
    // Without a controller, template or group, no tile is made.
    if (!game || !tile || !group) return;
    game->RefreshAchievements();
    for (size_t n = 0; n < game->achievements.size(); ++n) {
        engine::GameObject* copy = engine::Instantiate(*tile->gameObject(), group->transform());
        copy->name = "Achievement_" + std::to_string(n);
        // The template is inactive, so its copy must be switched on.
        copy->SetActive(true);
        if (auto* item = copy->GetComponent<AchievementItem>()) item->Set(game->achievements[n], n);
    }
}

}  // namespace HX
