#include "mission/MissionEnd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/Controller.h"
#include "flow/Loading.h"
#include "flow/SceneHandler.h"
#include "menu/SoundController.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "mission/LevelManager.h"
#include "platform/math/Random.h"
#include "platform/object/Transform.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace HX {
namespace {

// The results' pace (kStepSeconds, the pause between the counters, is in the header).
constexpr double kFirstCounterDelay = 0.5;  // seconds of game time from the panel to the first counter
constexpr float kCounterSteps = 100.0f;     // a counter adds max / this a frame, times the run's seconds

// The achievement deeds of the results: every mission that shows them counts, and a win in which
// every shot hit an animal is a perfect land.
void CountResults(Controller& game, const GameController* gc, bool win) {
    game.CountDeed(Achievement::Type::Mission);
    if (win && gc && gc->shotsFired > 0 && gc->shotsHit >= gc->shotsFired)
        game.CountDeed(Achievement::Type::PerfectLand);
}

std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

void SetCount(const engine::Ref<engine::ui::Text>& label, double value) {
    engine::ui::SetText(label, engine::text::FormatPattern(value, "00"));
}

// One of the banner's variants (the children of its first child), chosen at random.
void ShowBanner(engine::GameObject* banner) {
    if (!banner) return;
    banner->SetActive(true);
    engine::Transform* t = banner->transform();
    if (t->childCount() == 0) return;
    engine::Transform* variants = t->GetChild(0);
    if (variants->childCount() == 0) return;
    variants->GetChild(engine::Random::Range(0, variants->childCount()))->gameObject()->SetActive(true);
}

}  // namespace

void MissionEnd::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnNextLevel", &MissionEnd::OnNextLevel);
    ops.Add("OnHomeButtonClick", &MissionEnd::OnHomeButtonClick);
    ops.Add("OnRestartLevel", &MissionEnd::OnRestartLevel);
    ops.Add("OnRankClaim", &MissionEnd::OnRankClaim);
}

std::string MissionEnd::ReasonText(const GameController& mission) {
    switch (mission.endReason) {
        case EndReason::TimeUp:
            return "Time's up";
        case EndReason::TargetEscaped:
            return "The target got away";
        case EndReason::Attacked:
            return "You were attacked";
        case EndReason::WrongShot:
            return mission.headShotKilled < mission.headShot ? "A head shot was needed"
                                                             : "A lung shot was needed";
        case EndReason::None:
        case EndReason::Won:
            break;
    }
    return {};
}

std::string MissionEnd::ShotSummary(const GameController& mission) {
    std::string shots =
        Count(mission.shotsFired, "shot", "shots") + ", " + Count(mission.shotsHit, "hit", "hits");
    if (!mission.hasDecisiveShot) return shots;
    return std::string(GameplayUI::HitText(mission.decisivePart)) + ", " +
           std::to_string(static_cast<int>(std::lround(mission.decisiveDistance))) + " m  |  " + shots;
}

void MissionEnd::Start() {
    const engine::Ref<MissionEnd> self(this);
    auto wire = [&](const engine::Ref<engine::ui::Button>& button, void (MissionEnd::*handler)()) {
        auto* b = button.get();
        if (!b) return;
        b->onClick.RemoveAll();
        b->onClick.Add([self, handler] {
            if (auto* panel = self.get()) (panel->*handler)();
        });
    };
    wire(Next, &MissionEnd::OnNextLevel);
    wire(Home, &MissionEnd::OnHomeButtonClick);
    wire(Restart, &MissionEnd::OnRestartLevel);
    StartRoutine(Show());
}

engine::Routine MissionEnd::Show() {
    engine::SetActiveIfAlive(Next, false);
    engine::SetActiveIfAlive(Home, false);
    engine::SetActiveIfAlive(Restart, false);
    GameController* gc = GameController::Existing();
    const bool win = gc && gc->IsGameWin;
    const LevelManager* level = gc ? gc->currentLevel.get() : nullptr;
    ShowBanner(win ? winObject.get() : loseObject.get());
    if (auto* d = description.get(); d && level) d->text = level->Description;
    engine::ui::SetText(failReason, gc && !win ? ReasonText(*gc) : std::string());
    engine::SetActiveIfAlive(winBonus, false);
    engine::ui::SetText(shotSummary, gc ? ShotSummary(*gc) : std::string());
    if (Controller* game = Controller::Instance) CountResults(*game, gc, win);

    // The result was paid, whole, when the outcome was decided; the counters below only show it.
    // A panel shown for a mission nobody decided pays here, once.
    MissionPayout paid;
    if (gc) paid = gc->PayOut();
    tempCash = paid.cash;
    xps = paid.xps;
    tempGold = paid.gold;
    isHome = paid.lastLevel;
    Controller* game = Controller::Instance;
    const int prevRank = gc ? paid.rankBefore : game ? game->Rank() : 0;
    if (game) {
        game->DesignEvent("LevelEnd");
        game->CustomEvent(win ? engine::ProgressionStatus::Complete : engine::ProgressionStatus::Fail,
                          gc ? paid.level : game->SelectedLevel);
        if (win) game->DesignEvent("RankUp");
        // The results are the first thing that looks past this level: from here the selection
        // is the level a win leads to (Next plays it).
        if (gc) game->SelectedLevel = paid.nextLevel;
    }
    co_await engine::WaitForSeconds(kFirstCounterDelay);

    if (win) {
        engine::SetActiveIfAlive(huntRewardEffect, true);
        co_await engine::WaitForSeconds(kStepSeconds);
        co_await Counter(huntReward, static_cast<float>(tempCash));
    }
    // A highlight marks a row the win pays; a loss highlights none, though it pays the kill bonus.
    engine::SetActiveIfAlive(bonusRewardEffect, win);
    co_await Counter(bonusReward, static_cast<float>(tempGold));
    co_await engine::WaitForSeconds(kStepSeconds);
    if (win) {
        engine::SetActiveIfAlive(lungRewardEffect, true);
        co_await engine::WaitForSeconds(kStepSeconds);
        co_await Counter(lungReward, static_cast<float>(xps));
        // The labels end on what the profile actually received.
        tempCash = SaturatingAdd(tempCash, tempCash);
        xps = SaturatingAdd(xps, xps);
        tempGold = SaturatingAdd(tempGold, tempGold);
        SetCount(bonusReward, tempGold);
        SetCount(huntReward, tempCash);
        SetCount(lungReward, xps);
        engine::SetActiveIfAlive(winBonus, true);
    }
    if (game && game->Rank() != prevRank) {
        engine::SetActiveIfAlive(rankObject, true);
        if (auto* r = rank.get()) r->text = std::to_string(game->Rank());
    }
    co_await engine::WaitForSeconds(kStepSeconds);
    engine::SetActiveIfAlive(Next, win);
    engine::SetActiveIfAlive(Restart, !win);
    engine::SetActiveIfAlive(Home, true);
}

engine::Routine MissionEnd::Counter(engine::Ref<engine::ui::Text> text, float max) {
    maxNo = max;
    tempText = text;
    co_await engine::WaitUntil([this] { return IsReached(); });
}

bool MissionEnd::IsReached() {
    // The step grows with the time since the start of the run, so late counters run quickly.
    tempCount += maxNo / kCounterSteps * static_cast<float>(engine::Time::fixedTime());
    SetCount(tempText, tempCount);
    if (tempCount < maxNo) return false;
    tempCount = 0.0f;
    SetCount(tempText, maxNo);
    return true;
}

void MissionEnd::OnHomeButtonClick() {
    engine::Time::SetTimeScale(1.0);
    if (auto* sound = SoundController::Instance) sound->Click(1);
    if (auto* gc = GameController::Existing()) {
        if (auto* ui = gc->gameUI.get()) ui->SetScreen(GameplayUI::ScreenName::Loading);
    }
}

void MissionEnd::OnNextLevel() {
    if (!isHome) {
        if (auto* handler = SceneHandler::Instance) {
            if (auto* game = Controller::Instance) handler->LoadMap(game->selectedEnvironment());
        }
        if (auto* loader = loading.get()) loader->target = "Restart";
    }
    OnHomeButtonClick();
}

void MissionEnd::OnRestartLevel() {
    if (auto* loader = loading.get()) loader->target = "Restart";
    OnHomeButtonClick();
}

void MissionEnd::OnRankClaim() {
    if (auto* sound = SoundController::Instance) sound->Click(5);
    engine::SetActiveIfAlive(rankObject, false);
}

}  // namespace HX
