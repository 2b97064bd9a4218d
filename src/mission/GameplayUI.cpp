/*
 * Shows the state of the hunt on the HUD and turns button presses into screen and time changes.
 * Awake registers the HUD with GameController, which then drives the screens, kill count and
 * thermal gauge. SetScope is the hub for aiming: it swaps the overlay and buttons, clears the
 * target box and ends thermal view when the scope goes down. Pause and resume rely on SetScreen
 * remembering one previous screen. Missing widgets are skipped, so a scene may leave out parts of
 * the HUD.
 */
#include "mission/GameplayUI.h"

#include <cmath>
#include <string>

#include "core/Controller.h"
#include "menu/SoundController.h"
#include "mission/GameController.h"
#include "platform/input/Input.h"
#include "platform/object/Transform.h"
#include "platform/text/Log.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

namespace HX {
namespace {

// Null for a missing component and for one at the root of the hierarchy.
engine::GameObject* ParentObject(const engine::Component* c) {
    if (!c) return nullptr;
    engine::Transform* parent = c->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (auto* t = label.get()) t->text = text;
}

template <class T>
void DisableOn(engine::GameObject* go) {
    if (!go) return;
    if (auto* c = go->GetComponent<T>()) c->SetEnabled(false);
}

}  // namespace

void GameplayUI::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("DisableHitEffect", &GameplayUI::DisableHitEffect);
    ops.Add("OnPauseButton", &GameplayUI::OnPauseButton);
    ops.Add("OnHomeButton", &GameplayUI::OnHomeButton);
    ops.Add("OnResumeButton", &GameplayUI::OnResumeButton);
}

void GameplayUI::Awake() {
    GameController::Instance()->gameUI = this;
    // Puts the overlay, zoom buttons and target box into their unscoped state before play.
    SetScope(0, false);
    const int level = Controller::Instance ? Controller::Instance->SelectedLevel : 0;
    // Levels are stored from 0 and shown from 1, so SelectedLevel 0 reads "LEVEL :1".
    SetText(LevelNo, "LEVEL :" + std::to_string(level + 1));
}

void GameplayUI::SetScreen(ScreenName temp) {
    // Only one step of history is kept: pausing from the HUD stores HUD here, and OnResumeButton
    // goes back to it.
    prevScreen = current;
    current = temp;
    for (const Screen& s : Screens) {
        if (auto* go = s.Object.get()) go->SetActive(s.Name == temp);
    }
}

void GameplayUI::SetScope(int index, bool active) {
    const int count = static_cast<int>(scopes.size());
    // When the weapon changes scope, the old overlay must be hidden first, or both could stay
    // visible. The range check covers an old index that had no overlay.
    if (index != scopeIndex && scopeIndex >= 0 && scopeIndex < count)
        engine::SetActiveIfAlive(scopes[static_cast<size_t>(scopeIndex)], false);
    scopeIndex = index;
    // A weapon whose scope index has no overlay shows none rather than reading past the list.
    if (index >= 0 && index < count) {
        engine::SetActiveIfAlive(scopes[static_cast<size_t>(index)], active);
    } else if (active) {
        engine::Log::Warning("GameplayUI: no scope overlay for scope index " + std::to_string(index));
    }
    engine::SetActiveIfAlive(unzoomButton, !active);
    engine::SetActiveIfAlive(zoomButton, active);
    if (!active) {
        // Thermal view depends on the scope, so lowering it switches thermal off, which also lets
        // the budget countdown end.
        if (auto* gc = GameController::Existing(); gc && gc->isThermal) gc->SetThermal(false);
    }
    // Must be set before SetEnemy, which reads it to decide whether the target box may show.
    scopeShown_ = active;
    SetEnemy("", 0.0f);
    if (auto* sound = SoundController::Instance) sound->Scope(active ? 0 : 1);
}

void GameplayUI::SetEnemy(const std::string& name, float distance) {
    // An empty target box is a dark panel saying nothing: it shows while the scope is on an animal.
    if (auto* box = ParentObject(enemyName.get())) box->SetActive(scopeShown_ && !name.empty());
    SetText(enemyName, name);
    // A distance of 123.6 reads "124m"; zero or less leaves the label blank, which is how SetScope
    // clears it.
    SetText(enemyDistance, distance > 0.0f ? std::to_string(std::lround(distance)) + "m" : std::string());
}

void GameplayUI::CancelAim() {
    // The button is released only while aiming, but the aim button's first child is hidden either
    // way.
    if (auto* gc = GameController::Existing(); gc && gc->IsAim()) engine::Input::SetButton("Aim", false);
    if (auto* aim = aimButton.get(); aim && aim->transform()->childCount() > 0)
        aim->transform()->GetChild(0)->gameObject()->SetActive(false);
}

const char* GameplayUI::HitText(BodyPart part) {
    switch (part) {
        case BodyPart::Head:
            return "HEAD SHOT";
        case BodyPart::Leg:
            return "LEG SHOT";
        case BodyPart::Lungs:
            return "LUNGS SHOT";
        default:
            return "BODY SHOT";
    }
}

void GameplayUI::ShowHitEffect(BodyPart part) {
    const char* text = HitText(part);
    SetText(hitShot, text);
    engine::SetActiveIfAlive(hitShotObject, true);
    engine::Log::Debug(std::string(" Hit :") + text);
    // Drops the pending hide from an earlier hit, which would otherwise cut this marker short.
    CancelInvoke("DisableHitEffect");
    Invoke("DisableHitEffect", kHitMarkerSeconds);
}

void GameplayUI::DisableHitEffect() {
    engine::SetActiveIfAlive(hitShotObject, false);
}

void GameplayUI::ShowKill(int currentKills, int total) {
    SetText(missionKillCount, std::to_string(currentKills) + "/" + std::to_string(total));
    auto* title = missionTitle.get();
    auto* fitter = title ? title->gameObject()->GetComponent<engine::ui::ContentSizeFitter>() : nullptr;
    // The title's fitter doubles as the "not frozen yet" flag: FreezeMissionBox disables it, so
    // later kill updates stop here.
    if (!fitter || !fitter->enabled()) return;
    // The delay leaves the fitters time to size the box around its texts before they are disabled.
    // The captured Ref is checked again because the HUD may be gone by then.
    engine::tween::DelayedCall(0.25, [self = engine::Ref<GameplayUI>(this)] {
        if (auto* ui = self.get()) ui->FreezeMissionBox();
    }).SetTarget(this);
}

// The mission box is sized once by its fitters and then left alone, so later texts of a
// different length do not make it jump.
void GameplayUI::FreezeMissionBox() {
    auto* title = missionTitle.get();
    if (!title) return;
    engine::GameObject* box = ParentObject(title);
    // The box needs both its own fitter and its layout group off, and each label its fitter, since
    // any one left on could still resize it.
    DisableOn<engine::ui::ContentSizeFitter>(box);
    DisableOn<engine::ui::HorizontalLayoutGroup>(box);
    for (auto* label : {missionKillCount.get(), title, missionDescription.get()})
        if (label) DisableOn<engine::ui::ContentSizeFitter>(label->gameObject());
}

void GameplayUI::ShowMission(const std::string& title, const std::string& detail) {
    SetText(missionTitle, title);
    SetText(missionDescription, detail);
}

void GameplayUI::SetThermal(bool active, float fill) {
    auto* gauge = thermalSelector.get();
    if (!gauge) return;
    gauge->gameObject()->SetActive(active);
    // A negative fill changes only the visibility and keeps the last gauge level; 1.4 is cut to 1.
    if (fill >= 0.0f) gauge->fillAmount = std::min(fill, 1.0f);
}

void GameplayUI::OnPauseButton() {
    SetScreen(ScreenName::Paused);
    if (auto* game = Controller::Instance) game->DesignEvent("Paused");
    engine::SetActiveIfAlive(adsCaller, true);
    // Stops scaled time, including a scheduled end screen; both ways out of the pause set it back
    // to 1.
    engine::Time::SetTimeScale(0.0);
}

void GameplayUI::OnResumeButton() {
    engine::Time::SetTimeScale(1.0);
    SetScreen(prevScreen);
    if (auto* banner = gameplayBanner.get()) banner->OnEnable();
}

void GameplayUI::OnHomeButton() {
    // Time scale is global, so leaving it at 0 would carry the pause into loading and whatever
    // follows.
    engine::Time::SetTimeScale(1.0);
    if (auto* sound = SoundController::Instance) sound->Click(1);
    SetScreen(ScreenName::Loading);
}

}  // namespace HX
