#pragma once
// The results panel on the HUD's End screen. It shows what the mission controller credited when
// the outcome was decided (GameController::PayOut; rewards, and the progress on a win): a win or loss
// banner, counts the rewards up one after the other, shows the rank-up badge when the rank rose,
// and then offers the buttons to go on, retry or go home.
//
// A win credits the cash, experience and gold twice (2 x CashReward, 2 x LevelXp, 10 x kills)
// and one energy; the final labels show those credited amounts, with the win bonus tag saying
// why they doubled. A loss credits 5 x kills gold, names the reason in one line and highlights
// no row. A shot summary (the decisive shot's zone and distance, shots and hits) sits under the rows.

#include <string>

#include "platform/object/GameObject.h"
#include "platform/time/Routine.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace HX {

class GameController;
class Loading;

class MissionEnd : public engine::Component {
  public:
    engine::Ref<engine::GameObject> winObject;  // banners; the first child holds the variants
    engine::Ref<engine::GameObject> loseObject;
    engine::Ref<engine::ui::Button> Next;
    engine::Ref<engine::ui::Button> Home;
    engine::Ref<engine::ui::Button> Restart;
    engine::Ref<engine::ui::Text> description;  // the layout's briefing
    engine::Ref<engine::ui::Text> huntReward;   // cash counter
    engine::Ref<engine::GameObject> huntRewardEffect;
    engine::Ref<engine::ui::Text> bonusReward;  // gold counter
    engine::Ref<engine::GameObject> bonusRewardEffect;
    engine::Ref<engine::ui::Text> lungReward;  // experience counter
    engine::Ref<engine::GameObject> lungRewardEffect;
    engine::Ref<engine::GameObject> rankObject;   // rank-up badge
    engine::Ref<engine::ui::Text> rank;           // the new rank number
    engine::Ref<engine::ui::Text> nextLevelHint;  // no behaviour writes it
    bool isHome = false;                          // the won level was the last of its mode
    float tempCount = 0.0f;                       // running value of the active counter
    float maxNo = 10.0f;                          // target of the active counter
    engine::Ref<engine::ui::Text> tempText;       // label of the active counter
    int tempCash = 0;                             // cash of this result
    int xps = 0;                                  // experience of this result
    int tempGold = 0;                             // gold of this result
    engine::Ref<Loading> loading;                 // the loader on the HUD's Loading screen
    engine::Ref<engine::ui::Text> failReason;     // one line on a loss: why
    engine::Ref<engine::GameObject> winBonus;     // "WIN BONUS x2", shown when a win doubles the rows
    engine::Ref<engine::ui::Text> shotSummary;    // decisive shot, shots fired and hits

    static constexpr double kStepSeconds = 0.35;  // game time between the counters

    void Start() override;

    // "Time's up", "The target got away", ...; empty for a win or an undecided mission.
    static std::string ReasonText(const GameController& mission);
    // "HEAD SHOT, 87 m  |  3 shots, 2 hits"; the first part only when the decisive shot is known.
    static std::string ShotSummary(const GameController& mission);

    engine::Routine Show();
    engine::Routine Counter(engine::Ref<engine::ui::Text> text, float max);
    // One step of the active counter; true once it reached maxNo.
    bool IsReached();

    void OnHomeButtonClick();
    void OnNextLevel();
    void OnRestartLevel();
    void OnRankClaim();

    static void RegisterOperations(engine::OperationTable& ops);
};

}  // namespace HX
