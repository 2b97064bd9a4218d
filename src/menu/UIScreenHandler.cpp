/*
 * Runs the menu: it switches screens with fades, answers the buttons, grants video rewards,
 * launches a mission and keeps the balance labels and gauges current. SetScreen records the
 * previous screen, fades the new one in and fades other active ones out. Balances and progress
 * live in the Controller, so methods write there first and redraw from it. Fades and gauge fills
 * are per-frame routines, listed by object so that a new one replaces the old. A launch goes from
 * OnLoadingButton through the map load to EnvironmentLoaded, while launching_ holds off back and
 * repeat presses.
 */
#include "menu/UIScreenHandler.h"

#include <algorithm>
#include <cmath>

#include "core/Controller.h"
#include "flow/Loading.h"
#include "flow/SceneHandler.h"
#include "menu/SettingsToggles.h"
#include "menu/SoundController.h"
#include "menu/UICharacters.h"
#include "meta/DailyReward.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/text/Log.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace HX::UI {

namespace {

// The sign is set apart before padding, so it does not count as a digit: 7 gives "07", -5 gives
// "-05" and 123 stays "123".
std::string TwoDigits(int v) {
    const std::string s = std::to_string(std::abs(v));
    return (v < 0 ? "-" : "") + (s.size() < 2 ? "0" + s : s);
}

// The price in its shortest decimal form: 3.0 shows as 3, 2.5 as 2.5.
std::string Shortest(float v) {
    // The bound keeps the cast to an integer well within range; larger whole numbers take the
    // decimal path below.
    if (std::floor(v) == v && std::abs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
    // std::to_string writes six decimals, so 2.5 arrives as "2.500000" and loses its zeros one by
    // one.
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    // A tiny fraction such as 0.0000001 prints as "0.000000" and is cut to "0." by the loop; this
    // leaves "0".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

const char* UIScreenHandler::ScreenName(ScreenType type) {
    switch (type) {
        case ScreenType::Main:
            return "Main";
        case ScreenType::Mode:
            return "Mode";
        case ScreenType::Store:
            return "Store";
        case ScreenType::Weapon:
            return "Weapon";
        case ScreenType::Exit:
            return "Exit";
        case ScreenType::Settings:
            return "Settings";
        case ScreenType::Loading:
            return "Loading";
        case ScreenType::Level:
            return "Level";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

void UIScreenHandler::Awake() {
    // Notices asked for before the start routine are dropped; Instance is set there.
}

void UIScreenHandler::Start() {
    StartRoutine(StartSequence());
}

void UIScreenHandler::OnDestroy() {
    // Leaves the pointer alone when another handler has already put itself there.
    if (Instance == this) Instance = nullptr;
}

void UIScreenHandler::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("OnPlayButton", &UIScreenHandler::OnPlayButton);
    ops.Add("OnLevelButton", &UIScreenHandler::OnLevelButton);
    ops.Add("OnStoreButton", &UIScreenHandler::OnStoreButton);
    ops.Add("OnExitButton", &UIScreenHandler::OnExitButton);
    ops.Add("OnExitButtonYes", &UIScreenHandler::OnExitButtonYes);
    ops.Add("OnWeaponButton", &UIScreenHandler::OnWeaponButton);
    ops.Add("OnSettingsButton", &UIScreenHandler::OnSettingsButton);
    ops.Add("OnBackButton", &UIScreenHandler::OnBackButton);
    ops.Add("OnMoreGamesButton", &UIScreenHandler::OnMoreGamesButton);
    ops.Add("OnPrivacyPolicyButton", &UIScreenHandler::OnPrivacyPolicyButton);
    ops.Add("OnRateUsClick", &UIScreenHandler::OnRateUsClick);
    ops.Add("OnRemoveAdsButton", &UIScreenHandler::OnRemoveAdsButton);
    ops.Add("OnFreeCash", &UIScreenHandler::OnFreeCash);
    ops.Add("OnWatchVideoUnlockNextLevel", &UIScreenHandler::OnWatchVideoUnlockNextLevel);
    ops.Add("OnModeClick", &UIScreenHandler::OnModeClick);
    ops.Add("OnLoadingButton", &UIScreenHandler::OnLoadingButton);
    ops.Add("UpdateEeconomy", &UIScreenHandler::UpdateEeconomy);
    ops.Add("AddCash", &UIScreenHandler::AddCash);
    ops.Add("AddGold", &UIScreenHandler::AddGold);
    ops.Add("AddEnergy", &UIScreenHandler::AddEnergy);
    ops.Add("UseEnergy", &UIScreenHandler::UseEnergy);
    ops.Add("TweenStart", &UIScreenHandler::TweenStart);
    ops.Add("ClickSound", &UIScreenHandler::ClickSound);
    ops.Add("EnvironmentLoaded", &UIScreenHandler::EnvironmentLoaded);
}

// Fills the balances, settings and mode buttons before the wait, so they are ready when the main
// screen appears. The blocker is lifted only after that screen has been requested.
engine::Routine UIScreenHandler::StartSequence() {
    Instance = this;
    // The four indices are the cases of UpdateEeconomy: cash, gold, rank with its points, and
    // energy.
    for (int i = 1; i <= 4; ++i) UpdateEeconomy(i);
    if (auto* s = settings.get()) s->OnSettingStart();
    SetMode();
    co_await engine::WaitForSeconds(startDelay);
    SetScreen(ScreenType::Main);
    if (auto* claim = rewardClaim.get()) claim->Show();
    if (auto* b = blocker.get()) b->SetActive(false);
    if (auto* banner = bannerAdsCaller.get()) banner->SetActive(true);
    const Controller* game = Controller::Instance;
    if (game && game->UnlockDinoMode() == 1)
        if (auto* lock = DinoUnlock.get()) lock->SetActive(false);
}

// ---- Screens ----

const UIScreenHandler::Screen* UIScreenHandler::FindScreen(ScreenType type) const {
    for (const Screen& s : Screens)
        if (s.Type == type) return &s;
    return nullptr;
}

void UIScreenHandler::SetScreen(ScreenType type) {
    // A repeated request neither restarts the fade nor overwrites prevScreen with the current
    // screen. It also redraws nothing, so a caller that needs a redraw of the same screen must
    // switch its object off and on itself.
    if (type == currentScreen) return;
    // One step of history, used by BackTarget: opening the store from the main screen stores Main
    // here, and back returns there.
    prevScreen = currentScreen;
    currentScreen = type;
    for (const Screen& screen : Screens) {
        engine::GameObject* object = screen._Object.get();
        if (!object) continue;
        if (screen.Type == currentScreen) {
            currentObject = object;
            if (auto* bar = topBar.get()) bar->SetActive(screen.HasTopbar);
            if (auto* back = backBtn.get()) back->SetActive(type != ScreenType::Main);
            if (auto* exit = exitBtn.get()) {
                const engine::GameObject* back = backBtn.get();
                // Read after the back button was switched above. The test includes its parents, so
                // the exit button also appears when a hidden parent takes the back button off the
                // screen.
                exit->SetActive(!back || !back->activeInHierarchy());
            }
            if (screen.activeSound)
                if (auto* sound = SoundController::Instance) sound->PlaySound(screen.activeSound);
            // The loading screen waits for the map before it starts its swap.
            if (auto* loading = object->GetComponent<Loading>()) loading->SetEnabled(false);
            // Kept for TweenStart, which plays the element sound of the screen shown last.
            clip = screen.elementSound;
            // A screen still fading out from a moment ago shows anew, so that what redraws on
            // showing (the level cards) does.
            if (object->activeSelf()) object->SetActive(false);
            object->SetActive(true);
            StartFade(*object, 1.0f);
        } else if (object->activeSelf()) {
            // The old screen stays active while it fades; SetAlpha switches it off once its alpha
            // reaches zero.
            StartFade(*object, 0.0f);
            // The level screen holds the animal stage, which is not a canvas graphic.
            if (screen.Type == ScreenType::Level)
                if (auto* characters = UICharacters::Instance) characters->OnCurrent(false);
        }
    }
    RefreshRemoveAdsLabels();
    if (auto* game = Controller::Instance) game->DesignEvent(ScreenName(type));
}

void UIScreenHandler::RefreshRemoveAdsLabels() {
    const Controller* game = Controller::Instance;
    if (!game) return;
    for (const Pack& pack : game->data.Packs) {
        if (pack.Type() != PackType::RemoveAds) continue;
        // A counter of 2 and a price of 5.0 give "2/5". The first remove-ads pack fills the labels
        // and ends the search.
        const std::string text =
            std::to_string(game->GetAdCounter(PackType::RemoveAds)) + "/" + Shortest(pack.Price);
        for (auto& label : RemoveAdsVideosText)
            if (auto* t = label.get()) t->text = text;
        return;
    }
}

void UIScreenHandler::StartFade(engine::GameObject& object, float target) {
    auto* group = object.GetComponent<engine::ui::CanvasGroup>();
    // A screen without a canvas group gets one on its first fade and keeps it for later ones.
    if (!group) group = object.AddComponent<engine::ui::CanvasGroup>();
    // One fade per group: a new one stops the one running, so a quick back and forth never
    // leaves a screen half shown or hidden by a late fade.
    Replace(fades_, group->handle().index, SetAlpha(group, target));
}

// Stops and forgets the routine listed for this slot, then starts the new one and lists it. Two
// routines writing the same alpha or fill would otherwise work against each other.
void UIScreenHandler::Replace(std::vector<Running>& running, uint32_t slot, engine::Routine routine) {
    for (auto it = running.begin(); it != running.end();) {
        if (it->object == slot) {
            StopRoutine(it->routine);
            // erase returns the element after the removed one, so the loop must not advance again
            // here.
            it = running.erase(it);
        } else {
            ++it;
        }
    }
    running.push_back({slot, StartRoutine(std::move(routine))});
}

// Fades a group in or out over several frames. It holds a reference rather than a pointer, because
// the group can be destroyed while the routine waits.
engine::Routine UIScreenHandler::SetAlpha(engine::Ref<engine::ui::CanvasGroup> ref, float target) {
    engine::ui::CanvasGroup* group = ref.get();
    if (!group) co_return;
    // The start is the end opposite the target, whatever alpha the group has: a target of 1 starts
    // at 0, and a target of 0 starts at 1.
    const float start = target > 0.5f ? 0.0f : 1.0f;
    group->alpha = start;
    float s = 0.0f;
    while (true) {
        // Progress grows by 3 a second, so a fade takes about a third of a second; at 0.02 s a
        // frame it ends on the 17th step.
        s += static_cast<float>(engine::Time::deltaTime()) * 3.0f;
        // Looked up again after each wait, since the pointer from the previous frame may no longer
        // be valid.
        group = ref.get();
        if (!group) co_return;
        group->alpha = start + (target - start) * std::clamp(s, 0.0f, 1.0f);
        if (s >= 1.0f) break;
        co_await engine::WaitForEndOfFrame();
    }
    // The clamp makes the last alpha of a fade-out exactly 0, so this test hides the screen; after
    // a fade-in it stays active.
    if (auto* g = ref.get()) g->gameObject()->SetActive(g->alpha > 0.0f);
    const uint32_t slot = ref.handle().index;
    // Removes its own entry at the end, so Replace does not later try to stop a routine that has
    // finished.
    std::erase_if(fades_, [slot](const Running& r) { return r.object == slot; });
}

// Most screens have a fixed parent, so repeated back presses lead to Main and then swap between
// Main and Exit. Store and Loading return to the screen they were opened from.
UIScreenHandler::ScreenType UIScreenHandler::BackTarget(ScreenType screen) const {
    switch (screen) {
        case ScreenType::Main:
            return ScreenType::Exit;
        case ScreenType::Mode:
            return ScreenType::Main;
        case ScreenType::Store:
            return prevScreen;
        case ScreenType::Weapon:
            return ScreenType::Mode;
        case ScreenType::Exit:
            return ScreenType::Main;
        case ScreenType::Settings:
            return ScreenType::Main;
        case ScreenType::Loading:
            return prevScreen;
        case ScreenType::Level:
            return ScreenType::Mode;
    }
    return ScreenType::Main;
}

void UIScreenHandler::OnBackButton() {
    // Once the energy is spent on a launch, backing out would lose it: the map load goes on and
    // the loading screen must still start the hunt.
    if (launching_) return;
    ClickSound(2);
    SetScreen(BackTarget(currentScreen));
}

// ---- Buttons ----

void UIScreenHandler::OnPlayButton() {
    ClickSound(1);
    SetScreen(ScreenType::Mode);
}

// OnModeClick also ends here, so choosing a mode plays the same sound and switches on the same ad
// object as the level button.
void UIScreenHandler::OnLevelButton() {
    ClickSound(1);
    if (auto* ad = InterstetialAd.get()) ad->SetActive(true);
    SetScreen(ScreenType::Level);
}

void UIScreenHandler::OnStoreButton() {
    ClickSound(0);
    SetScreen(ScreenType::Store);
}

void UIScreenHandler::OnExitButton() {
    ClickSound(0);
    SetScreen(ScreenType::Exit);
}

void UIScreenHandler::OnExitButtonYes() {
    engine::Application::Instance().Quit();
}

void UIScreenHandler::OnWeaponButton() {
    ClickSound(0);
    SetScreen(ScreenType::Weapon);
}

void UIScreenHandler::OnSettingsButton() {
    ClickSound(0);
    SetScreen(ScreenType::Settings);
}

void UIScreenHandler::OpenAddress(const std::string& url) {
    engine::Application::Instance().OpenURL(url);
}

void UIScreenHandler::OnMoreGamesButton() {
    if (auto* game = Controller::Instance) game->DesignEvent("MoreGames");
    ClickSound(0);
    OpenAddress(moreGamesURL);
}

void UIScreenHandler::OnPrivacyPolicyButton() {
    if (auto* game = Controller::Instance) game->DesignEvent("Privacy");
    ClickSound(0);
    OpenAddress(privacyPolicyURL);
}

void UIScreenHandler::OnRateUsClick() {
    if (auto* game = Controller::Instance) game->DesignEvent("RateUs");
    ClickSound(0);
    if (storeURL.empty()) return;
    // The query is appended as it stands, so storeURL must not already contain a "?" part.
    OpenAddress(storeURL + "?id=" + engine::Application::Instance().Identifier());
}

void UIScreenHandler::OnRemoveAdsButton() {
    Controller* game = Controller::Instance;
    if (!game) return;
    game->DesignEvent("RemoveAds");
    ClickSound(0);
    game->OnRemoveAds();
}

// ---- Video offers ----

void UIScreenHandler::OnFreeCash() {
    Controller* game = Controller::Instance;
    if (!game) return;
    game->DesignEvent("FreeReward");
    ClickSound(0);
    // The answer comes when the video is over, and this menu may be gone by then. The callback
    // therefore holds a reference and fetches the controller anew instead of keeping the pointers
    // from the click.
    game->RewardedVideo([self = engine::Ref<UIScreenHandler>(this)](bool earned) {
        Controller* c = Controller::Instance;
        UIScreenHandler* ui = self.get();
        if (!c) return;
        if (!earned) {
            c->VideoEvent("FreeCash_Fail");
            return;
        }
        // The reward is paid even when the menu no longer exists; AddCash is preferred while it
        // does, because it also redraws the cash label.
        if (ui)
            ui->AddCash(500);
        else
            c->SetCash(c->Cash() + 500);
        if (auto* sound = SoundController::Instance) sound->Click(5);
        c->VideoEvent("FreeCash_Success");
        c->ShowDialog("Congratulation !", "You Got <color=\"green\">500</color> Cash", "CLAIM", nullptr,
                      true);
    });
}

void UIScreenHandler::OnWatchVideoUnlockNextLevel() {
    Controller* game = Controller::Instance;
    if (!game) return;
    ClickSound(0);
    game->RewardedVideo([self = engine::Ref<UIScreenHandler>(this)](bool earned) {
        Controller* c = Controller::Instance;
        if (!c) return;
        if (!earned) {
            c->VideoEvent("LevelUnlock_Fail");
            return;
        }
        c->SetLevel(c->Level() + 1);
        // Read before the write, so that comparing it with the value afterwards shows whether a
        // level really opened.
        const int before = c->UnlockLevel();
        c->SetUnlockLevel(before + 1);
        // The frontier moves only past the frontier and inside the mode: a replay selection or
        // the mode's last level opens nothing, and the notice must not say that it did.
        const int after = c->UnlockLevel();
        if (UIScreenHandler* ui = self.get()) {
            ui->ClickSound(1);
            // Does nothing when the level screen is already current, which is why the panel is
            // switched off and on by hand below.
            ui->SetScreen(ScreenType::Level);
            if (const Screen* level = ui->FindScreen(ScreenType::Level))
                if (auto* panel = level->_Object.get()) {
                    panel->SetActive(false);  // the cards redraw when the panel shows again
                    panel->SetActive(true);
                }
        }
        c->VideoEvent("LevelUnlock_Success");
        // Levels count from zero but are shown from one: a frontier moved from 3 to 4 is announced
        // as level 5.
        if (after > before)
            c->ShowDialog(
                "Congratulation !",
                "Level Number <color=\"green\">" + std::to_string(after + 1) + "</color> Is Unlocked",
                "CONTINUE", nullptr, false);
    });
}

void UIScreenHandler::OnWatchVideoUnlockDinoMode(engine::GameObject* obj) {
    Controller* game = Controller::Instance;
    if (!game) return;
    ClickSound(0);
    // Held as a reference, so a lock object destroyed during the video reads as null in the
    // callback.
    const engine::Ref<engine::GameObject> lock(obj);
    game->RewardedVideo([self = engine::Ref<UIScreenHandler>(this), lock](bool earned) {
        Controller* c = Controller::Instance;
        if (!c) return;
        if (!earned) {
            c->VideoEvent("DinoModeUnlock_Fail");
            return;
        }
        if (UIScreenHandler* ui = self.get()) ui->ClickSound(1);
        // StartSequence compares with this same value 1 to decide whether to hide the lock at the
        // next start.
        c->SetUnlockDinoMode(1);
        if (auto* o = lock.get()) o->SetActive(false);
        c->VideoEvent("DinoModeUnlock_Success");
        c->ShowDialog("Congratulation !", "Dinosaur Mode Is Unlocked", "CONTINUE", nullptr, false);
    });
}

// ---- Mode and level ----

void UIScreenHandler::OnModeClick(int id) {
    Controller* game = Controller::Instance;
    if (!game) return;
    // Mode and level are both set before the level screen opens, because each card reads them
    // while it is being enabled. The selection begins at the frontier, the furthest open level.
    game->SelectedMode = id;
    game->SelectedLevel = game->UnlockLevel();
    SetMode();
    OnLevelButton();
}

void UIScreenHandler::SetMode() {
    const Controller* game = Controller::Instance;
    if (!game) return;
    for (size_t i = 0; i < Modes.size(); ++i) {
        engine::GameObject* button = Modes[i].get();
        if (!button) continue;
        // A button's place in Modes is its mode id, so the list must keep the order of the ids.
        const bool selected = static_cast<int>(i) == game->SelectedMode;
        engine::Transform* t = button->transform();
        // The first child serves as the selection mark; a button without children just changes its
        // scale.
        if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(selected);
        t->SetLocalScale(engine::Vec3(selected ? 0.9f : 0.8f));
    }
    if (auto* content = ViewContainer.get()) {
        // As many cards as the mode has levels; the rest are hidden, never wrapped round.
        const int levels = static_cast<int>(game->getCurrentMode().Levels.size());
        engine::Transform* list = content->gameObject()->transform();
        // A card uses its child index as its level number, so hiding by index keeps cards from
        // asking for a level the mode lacks. With 20 cards and 12 levels, cards 0 to 11 stay.
        for (int i = 0; i < list->childCount(); ++i) list->GetChild(i)->gameObject()->SetActive(i < levels);
        const int level = game->SelectedLevel;
        // Scrolls 400 canvas units for each level past the third card: level index 5 gives x =
        // -1200, while 0 to 2 leave the list at its start.
        content->SetAnchoredPosition(level > 2 ? engine::Vec2(-400.0f * (level - 2), 0.0f)
                                               : engine::Vec2(0.0f));
    }
}

// ---- Launch ----

void UIScreenHandler::OnLoadingButton() {
    if (launching_) return;  // one launch, one energy
    // Set before the delay begins, so a second press or a back press during launchDelay already
    // finds it.
    launching_ = true;
    ClickSound(1);
    if (auto* b = blocker.get()) b->SetActive(true);
    // The energy is taken at the press and not after the delay, so the gauge reacts at once.
    UseEnergy();
    engine::tween::DelayedCall(launchDelay, [self = engine::Ref<UIScreenHandler>(this)] {
        UIScreenHandler* ui = self.get();
        if (!ui) return;
        // Must come before the map load: showing the screen disables its Loading component, and
        // doing that later could undo the enabling by EnvironmentLoaded.
        ui->SetScreen(ScreenType::Loading);
        SceneHandler* handler = SceneHandler::Instance;
        Controller* game = Controller::Instance;
        if (handler && game) {
            // Registered before LoadMap, so that even a load that finishes at once is reported.
            handler->OnLoadLevel.Add([self] {
                if (auto* u = self.get()) u->EnvironmentLoaded();
            });
            handler->LoadMap(game->selectedEnvironment());
        } else {
            // With no scene handler or controller there is no map to wait for, so the loading
            // screen may go on at once.
            ui->EnvironmentLoaded();
        }
        if (auto* b = ui->blocker.get()) b->SetActive(false);
    }).SetTarget(this);
}

// Second half of the launch: SetScreen left the Loading component disabled, and enabling it here
// lets the swap begin once the map is there.
void UIScreenHandler::EnvironmentLoaded() {
    // The loading screen's own component, not whatever screen is current by then.
    if (const Screen* screen = FindScreen(ScreenType::Loading))
        if (auto* object = screen->_Object.get())
            if (auto* loading = object->GetComponent<Loading>()) loading->SetEnabled(true);
}

// ---- Balances ----

void UIScreenHandler::UseEnergy() {
    if (auto* image = energyProgress.get())
        if (auto* animator = image->gameObject()->GetComponentInParent<engine::Animator>())
            animator->SetTrigger("Use");
    AddEnergy(-1);
}

// A negative value spends. The label is redrawn from the controller afterwards, so it shows what
// was stored and not the sum worked out here.
void UIScreenHandler::AddCash(int value) {
    if (auto* game = Controller::Instance) game->SetCash(value + game->Cash());
    UpdateEeconomy(1);
}

void UIScreenHandler::AddGold(int value) {
    if (auto* game = Controller::Instance) game->SetGold(value + game->Gold());
    UpdateEeconomy(2);
}

void UIScreenHandler::AddEnergy(int value) {
    if (auto* game = Controller::Instance) game->SetEnergy(value + game->Energy());
    UpdateEeconomy(4);
}

// Redraws one balance by number: 1 cash, 2 gold, 3 rank and points, 4 energy. It only reads the
// controller, so it can be called at any time to bring a label up to date.
void UIScreenHandler::UpdateEeconomy(int index) {
    const Controller* game = Controller::Instance;
    if (!game) return;
    switch (index) {
        case 1:
            if (auto* t = cashText.get()) t->text = game->GetCash();
            break;
        case 2:
            if (auto* t = goldText.get()) t->text = game->GetGold();
            break;
        case 3: {
            if (auto* t = rankText.get()) t->text = std::to_string(game->Rank());
            const int required = game->RequiredXps();
            // The cast comes before the division, so 50 of 200 points gives 0.25 and not 0. A
            // requirement of zero or less shows an empty gauge.
            StartFill(xpsProgress.get(), required > 0 ? static_cast<float>(game->Xps()) / required : 0.0f);
            if (auto* t = xpsText.get())
                t->text = "XPS :" + TwoDigits(game->Xps()) + "/" + TwoDigits(required);
            break;
        }
        case 4:
            // Ten units fill the gauge: 7 gives 0.7, and 12 gives 1.2, which Fill limits to 1.
            StartFill(energyProgress.get(), static_cast<float>(game->Energy()) / 10.0f);
            break;
        default:
            break;
    }
}

void UIScreenHandler::StartFill(engine::ui::Image* image, float value) {
    if (!image) return;
    Replace(fills_, image->handle().index, Fill(image, value));
}

engine::Routine UIScreenHandler::Fill(engine::Ref<engine::ui::Image> ref, float value) {
    // A gauge shows 0 .. 1; a target outside (energy below 0, points past the requirement) is
    // shown at the nearest end instead of turning the clamp upside down.
    const float target = std::clamp(value, 0.0f, 1.0f);
    engine::ui::Image* image = ref.get();
    if (!image) co_return;
    // Starts from what the gauge shows now, so a fill that replaces another carries on without
    // jumping back.
    float v = image->fillAmount;
    while (v != target) {
        // The step is half a gauge a second, so rising from 0.2 to 0.7 takes about one second.
        v += (v > target ? -1.0f : 1.0f) * static_cast<float>(engine::Time::deltaTime()) * 0.5f;
        // The clamp makes the last step land exactly on the target, which the exact comparisons
        // that end the loop rely on.
        v = std::clamp(v, 0.0f, target);
        image = ref.get();
        if (!image) co_return;
        image->fillAmount = v;
        if (v == target) break;
        co_await engine::WaitForEndOfFrame();
    }
    const uint32_t slot = ref.handle().index;
    std::erase_if(fills_, [slot](const Running& r) { return r.object == slot; });
}

// ---- Helpers for the widgets ----

engine::Vec2 UIScreenHandler::GetCanvasPositoin(engine::Vec3 pos) {
    // The canvas is looked up on first use and kept; it is searched for again only if the
    // reference has become empty.
    if (!myCanvas.get()) myCanvas = engine::ui::Canvas::Of(*this);
    engine::ui::Canvas* canvas = myCanvas.get();
    engine::Camera* camera = menuCamera.get();
    if (!camera) camera = engine::Camera::main();
    // Without a canvas or a camera the answer is the canvas centre, so callers get a usable point
    // and no failure.
    if (!canvas || !camera) return engine::Vec2(0.0f);
    const engine::Vec3 p = camera->WorldToScreenPoint(pos);
    // Canvas units from the canvas centre, where the coin flights are laid out.
    return canvas->ScreenToCanvas({p.x, p.y});
}

void UIScreenHandler::TweenStart() {
    if (clip)
        if (auto* sound = SoundController::Instance) sound->PlaySound(clip);
}

void UIScreenHandler::ClickSound(int index) {
    if (auto* sound = SoundController::Instance) sound->Click(index);
}

}  // namespace HX::UI
