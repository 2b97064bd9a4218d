/*
 * Drives a hunt from level choice to end screen. Awake activates the chosen layout, Start places
 * the player, spawns the animals and opens the intro, and OnStartGame begins the hunt. Kills
 * reported through EnemyKilled raise the counters until the outcome is decided; Decide settles and
 * pays it once, and ShowEnd schedules the end screen. Other components reach the controller
 * through the static instance and hear from it through the Alert, OnMove and thermal events. Scene
 * references may be empty, so they are checked before use here.
 */
#include "mission/GameController.h"

#include <algorithm>
#include <string>

#include "core/Controller.h"
#include "flow/SceneHandler.h"
#include "menu/SoundController.h"
#include "mission/GameplayUI.h"
#include "mission/LevelManager.h"
#include "mission/StartCamera.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/text/Log.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/Routine.h"
#include "player/ActionCamera.h"
#include "player/camerarotate.h"
#include "player/playercontroller.h"
#include "player/playerrotate.h"
#include "player/weaponselector.h"

namespace HX {

engine::Ref<GameController> GameController::instance;
engine::Event<bool> GameController::thermal;

bool MissionDecided() {
    const GameController* c = GameController::Existing();
    return c && c->IsGameEnd;
}

LevelManager* GameController::Mode::getLevel(int index) const {
    // With 5 layouts, index 7 wraps to layout 2; an empty list gives a negative index, which
    // becomes null.
    const int i = engine::math::WrapIndex(index, static_cast<int>(Levels.size()));
    return i < 0 ? nullptr : Levels[static_cast<size_t>(i)].get();
}

GameController* GameController::Existing() {
    return instance.get();
}

GameController* GameController::Instance() {
    if (auto* c = instance.get()) return c;
    if (auto* found = engine::FindObjectOfType<GameController>()) {
        instance = found;
        return found;
    }
    auto* go = engine::GameObject::Create("GameController");
    auto* created = go->AddComponent<GameController>();
    instance = created;
    return created;
}

void GameController::RegisterOperations(engine::OperationTable& ops) {
    // OnGameEnd is overloaded, so the cast selects the version without arguments, the one ShowEnd
    // schedules by this name.
    ops.Add("OnGameEnd", static_cast<void (GameController::*)()>(&GameController::OnGameEnd));
    ops.Add("OnStartGame", &GameController::OnStartGame);
}

void GameController::Awake() {
    // A controller already recorded keeps its place; a second one does not take over.
    if (!instance.get()) instance = this;
    // The level choice happens before any start step of the scene, so the chosen layout's
    // spawn points are live when the animals start.
    if (modes.empty()) {
        engine::Log::Warning("GameController: the scene has no game modes; no level layout is chosen");
        return;
    }
    auto* game = Controller::Instance;
    const int selectedMode = game ? game->SelectedMode : 0;
    const int selectedLevel = game ? game->SelectedLevel : 0;
    // The empty check above guarantees at least one mode, so the wrapped index can be cast to an
    // unsigned type.
    const Mode& m =
        modes[static_cast<size_t>(engine::math::WrapIndex(selectedMode, static_cast<int>(modes.size())))];
    LevelManager* level = m.getLevel(selectedLevel);
    if (!level) {
        engine::Log::Warning("GameController: mode '" + m.Name + "' has no level layouts");
        return;
    }
    currentLevel = level;
    level->gameObject()->SetActive(true);
}

void GameController::Start() {
    IsGameStart = false;
    OnStartIntro();
    // Track 0 is the menu music; track k + 1 belongs to environment k.
    if (auto* sound = SoundController::Instance) {
        auto* game = Controller::Instance;
        sound->PlayMusic((game ? game->selectedEnvironment() : 0) + 1);
    }
}

void GameController::OnDestroy() {
    // Only the recorded controller clears the slot, so destroying another one leaves the
    // registration intact.
    if (instance.get() == this) instance.reset();
}

void GameController::OnStartIntro() {
    LevelManager* level = currentLevel.get();
    if (level) SetPlayerPosition(level->playerPosition.get());
    if (auto* ui = gameUI.get()) ui->SetScreen(GameplayUI::ScreenName::Start);
    ShowPlayer(false);
    if (level) level->SetAI();
    // Read after SetAI, which fills an empty focus target with the first spawned animal.
    if (auto* intro = startCamera.get(); intro && level) intro->Set(level->focusTarget.get());
    if (auto* handler = SceneHandler::Instance) handler->SetAcive();
    if (auto* game = Controller::Instance) game->CustomEvent(engine::ProgressionStatus::Start);
}

void GameController::SetPlayerPosition(engine::Transform* target) {
    if (!target) return;
    // The pitch is taken separately because the camera's own look control receives it, while the
    // body takes the full rotation.
    const float pitch = target->localEulerAngles().x;
    if (auto* player = playerController.get()) {
        engine::Transform* body = player->transform();
        body->SetPosition(target->position());
        body->SetLocalRotation(target->localRotation());
        if (auto* yaw = player->gameObject()->GetComponent<playerrotate>()) yaw->UpdateOrignalRotation();
    }
    engine::Log::Debug(engine::text::ShortestDecimal(pitch) + "/");
    if (auto* cam = mainCamera.get()) {
        if (auto* look = cam->gameObject()->GetComponent<camerarotate>()) look->SetOrignalRotation(pitch);
    }
}

void GameController::ShowPlayer(bool visible) {
    if (auto* player = playerController.get()) player->gameObject()->SetActive(visible);
}

void GameController::OnStartGame() {
    // Set first because SetThermal(bool) drains the budget only once the hunt has begun.
    IsGameStart = true;
    if (auto* ui = gameUI.get()) ui->SetScreen(GameplayUI::ScreenName::HUD);
    ShowPlayer(true);
    if (auto* ui = gameUI.get()) ui->ShowKill(0, enemies);
    if (auto* level = currentLevel.get()) level->StartTimer();
    // Raised last, so animals waiting for GameStart get the signal after the HUD is up and the
    // level's timer has been started.
    OnMove.Raise(static_cast<int>(OnTraget::GameStart));
}

void GameController::EnemyKilled(BodyPart part) {
    enemiesKilled += 1;
    if (part == BodyPart::Head) headShotKilled += 1;
    if (part == BodyPart::Lungs) lungsShotKilled += 1;
    CountKill(part);
    // Extra targets count in the first number only, so the HUD can read more than required.
    if (auto* ui = gameUI.get()) ui->ShowKill(enemiesKilled, enemies);
    // With 3 required and 1 extra target, the HUD reads 3/3 and then 4/3, and only the fourth kill
    // ends the mission. Missing head or lung kills at that point make it a loss.
    if (enemiesKilled >= enemies + extraEnemies) {
        OnGameEnd(3.0f, headShotKilled >= headShot && lungsShotKilled >= lungsShot, EndReason::WrongShot);
    }
}

// One kill can count for several deeds: a head hit fired through the scope records Kill, HeadShot
// and Sniper.
void GameController::CountKill(BodyPart part) const {
    Controller* game = Controller::Instance;
    if (!game) return;
    game->CountDeed(Achievement::Type::Kill);
    if (part == BodyPart::Head) game->CountDeed(Achievement::Type::HeadShot);
    if (shotThroughScope) game->CountDeed(Achievement::Type::Sniper);
}

// Tests the counters as if this kill were already added, so it must be asked before EnemyKilled
// runs for the same hit. With 2 of 3 targets down and one head kill still owed, a Head hit returns
// true and a Main hit false.
bool GameController::IsActionCamera(BodyPart hitPart) const {
    // Granted for the kill that completes the requirements; extra targets are not waited for.
    return headShotKilled + (hitPart == BodyPart::Head ? 1 : 0) >= headShot &&
           lungsShotKilled + (hitPart == BodyPart::Lungs ? 1 : 0) >= lungsShot &&
           enemiesKilled + 1 >= enemies;
}

void GameController::OnAlert(EnemyAlert type) {
    Alert.Raise(static_cast<int>(type));
    // Decide sends the matching false when the mission ends.
    if (type == EnemyAlert::OnFire && !BulletCameraPlaying()) {
        if (auto* sound = SoundController::Instance) sound->OnFinalAction(true);
    }
}

void GameController::OnGameEnd(float time, bool isWin, EndReason reason) {
    // Only the call that settles the outcome schedules the end screen; a later call with another
    // result changes nothing.
    if (Decide(isWin, reason)) ShowEnd(time);
}

bool GameController::Decide(bool isWin, EndReason reason) {
    if (IsGameEnd) return false;  // the first decision stands
    if (auto* sound = SoundController::Instance) sound->OnFinalAction(false);
    // The outcome fields must be set before PayOut, which reads IsGameWin to choose the amounts.
    IsGameEnd = true;
    IsGameWin = isWin;
    endReason = isWin ? EndReason::Won : reason;
    PayOut();
    return true;
}

// Call this only after the outcome is set: the first call fixes the result for good, and an
// undecided mission would be recorded as a loss.
const MissionPayout& GameController::PayOut() {
    if (payout.paid) return payout;
    payout.paid = true;
    const LevelManager* level = currentLevel.get();
    payout.won = IsGameWin;
    // Cash and experience need both a win and a layout, while gold is paid on a loss too: 4 kills
    // give 20.
    payout.cash = IsGameWin && level ? level->CashReward : 0;
    payout.xps = IsGameWin && level ? level->LevelXp : 0;
    // Widening to long long before the multiplication keeps a large kill count from overflowing
    // int.
    payout.gold = SaturatingAdd(0, static_cast<long long>(kGoldPerKill) * std::max(0, enemiesKilled));
    Controller* game = Controller::Instance;
    // Without a Controller the amounts are recorded but not credited, and later calls do not try
    // again.
    if (!game) return payout;
    // The rank must be read before CreditMission adds the new experience. Levels count from 0, so
    // in a mode of 10 a win on level 9 is the last.
    payout.rankBefore = game->Rank();
    payout.level = game->SelectedLevel;
    payout.lastLevel =
        IsGameWin && game->SelectedLevel >= static_cast<int>(game->getCurrentMode().Levels.size()) - 1;
    payout.nextLevel =
        game->CreditMission({.won = payout.won, .cash = payout.cash, .gold = payout.gold, .xps = payout.xps});
    return payout;
}

void GameController::ShowEnd(float time) {
    // Separate from the paid flag, because Decide can settle the outcome well before anyone asks
    // for the end screen.
    if (endScheduled) return;
    endScheduled = true;
    Invoke("OnGameEnd", time);  // scaled time: the delay stands still while paused
}

void GameController::OnGameEnd() {
    if (auto* intro = startCamera.get()) intro->OnMissionEnd();
    if (auto* ui = gameUI.get()) ui->SetScreen(GameplayUI::ScreenName::End);
    ShowPlayer(false);
    if (auto* characters = UICharacters::Instance) {
        if (auto* game = Controller::Instance) characters->GameEnd(game->getCurrentLevel().Card);
    }
}

engine::GameObject* GameController::GetModel(int id) {
    for (auto it = EnemyModels.begin(); it != EnemyModels.end(); ++it) {
        if (static_cast<int>(it->Type) != id) continue;
        // Fetched before the erase, which destroys the record and invalidates the iterator; the
        // return right after keeps the loop from using it.
        engine::GameObject* model = it->Mesh();
        // A single scene model is handed out once; a template is copied on every request.
        if (!it->IsCreate) EnemyModels.erase(it);
        return model;
    }
    return nullptr;
}

bool GameController::IsAim() const {
    auto* selector = weaponSelector.get();
    return selector && selector->IsAim();
}

bool GameController::IsEnemy() const {
    auto* selector = weaponSelector.get();
    return selector && selector->IsEnemy();
}

void GameController::SetThermal(float max) {
    thermalTime = max;
    maxThermalTime = max;
}

void GameController::SetThermal(bool value) {
    // Without subscribers the request is dropped whole: isThermal keeps its value and no budget is
    // spent.
    if (thermal.Count() == 0) return;
    isThermal = value;
    thermal.Raise(value);
    // Thermal view is free during the intro and before the player's second win.
    auto* game = Controller::Instance;
    // Switching off needs no stop here, since a running countdown sees isThermal false on its next
    // pass and ends.
    if (value && IsGameStart && game && game->Level() >= 2) {
        // One countdown at a time: a quick off-on must not leave two draining the budget.
        StopRoutine(countdown);
        countdown = StartRoutine(SetThermal());
    }
    // Reads isThermal instead of value, so the cue follows the current state if an empty budget
    // has already switched the view off again.
    if (auto* sound = SoundController::Instance) sound->Scope(isThermal ? 2 : 3);
}

// Takes a second from the budget at the start of each pass, then waits. From 5 the gauge shows
// 0.8, 0.6, 0.4, 0.2 and 0, and the pass after that switches thermal off. The budget is not
// refilled here, so turning thermal off and on continues from what is left, and each restart costs
// a full second at once.
engine::Routine GameController::SetThermal() {
    while (true) {
        if (!isThermal || thermalTime <= 0.0f) {
            if (thermalTime <= 0.0f) SetThermal(false);
            co_return;
        }
        thermalTime -= 1.0f;
        if (auto* ui = gameUI.get()) {
            ui->SetThermal(true, maxThermalTime > 0.0f ? thermalTime / maxThermalTime : 0.0f);
        }
        co_await engine::WaitForSeconds(1.0);
    }
}

}  // namespace HX
