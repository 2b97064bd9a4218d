/*
 * Fills the statistics list on activation. The controller's entries are refreshed first, then the
 * template tile is cloned under the group and each clone is set from its entry.
 */
#include "meta/GameStatistic.h"

#include "core/Controller.h"
#include "meta/StatisticItem.h"
#include "platform/object/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace HX {

void GameStatistic::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("Create", &GameStatistic::Create);
}

void GameStatistic::Create() {
    Controller* game = Controller::Instance;
    const StatisticItem* tile = itemTemplate.get();
    engine::ui::RectTransform* group = uiGroup.get();
    if (!game || !tile || !group) return;
    // Despite its name, this also brings the statistics up to date, so it precedes the loop.
    game->RefreshAchievements();
    for (size_t n = 0; n < game->statistics.size(); ++n) {
        engine::GameObject* copy = engine::Instantiate(*tile->gameObject(), group->transform());
        copy->name = "Statistic_" + std::to_string(n);
        copy->SetActive(true);
        if (auto* item = copy->GetComponent<StatisticItem>()) item->Set(game->statistics[n]);
    }
}

}  // namespace HX
