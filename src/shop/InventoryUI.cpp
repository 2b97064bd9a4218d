/*
 * Runs the weapon screen: it fills the slot strip, shows one weapon's details and model, and
 * handles buying, upgrading and zooming. SetWeapon fills the slots and calls Show, which sets
 * currentWeapon and refreshes the panel through UpdateDetail; the buy and upgrade buttons then act
 * on currentWeapon. Money, energy and the selection live in Controller, and the menu is told by
 * message when its top bar must refresh. The bool OnSwipe is the gate for the zoom state, shared
 * by drags, purchases and upgrades. An upgrade locks dragging until the showcase calls
 * UpgradeCircleEnd.
 */
#include "shop/InventoryUI.h"

#include <string>

#include "core/Controller.h"
#include "core/Weapon.h"
#include "menu/SoundController.h"
#include "menu/UIScreenHandler.h"
#include "meta/DialogBox.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/object/Message.h"
#include "platform/object/Transform.h"
#include "platform/text/Log.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/Time.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "shop/InventoryDrag.h"
#include "shop/InventoryModel.h"
#include "shop/InventoryUpgradeUI.h"
#include "shop/ProgressBarUI.h"

namespace HX {
namespace {

// Links IDs to slots: slot k is highlighted for ID kFirstShopWeapon + k, and subtracting this
// constant from an ID gives the strip position and the skin index.
constexpr int kFirstShopWeapon = static_cast<int>(WeaponType::Sniper_1);
constexpr int kVideoEnergy = 5;  // energy a watched video gives on the low-energy notice

// The menu controller answers these by name: the top bar's refresh (1 cash, 4 energy), the
// store screen and the mission launch.
void TellMenu(const char* operation, const engine::MessageArg& arg = {}) {
    if (auto* menu = UI::UIScreenHandler::Instance) menu->gameObject()->SendMessage(operation, arg);
}

}  // namespace

// The strip's travel per slot, or 0 for an empty list, which avoids dividing by zero. With a start
// of 0, an end of -1000 and 5 slots it is -200, so the last slot rests at -800, one step short of
// the end.
float InventoryUI::rectFactor() const {
    return WeaponList.empty() ? 0.0f : (rectRectEnd - rectStart) / static_cast<float>(WeaponList.size());
}

void InventoryUI::RegisterOperations(engine::OperationTable& ops) {
    // The name must match the string given to Invoke and CancelInvoke in OnSwipe.
    ops.Add("SwipeOut", &InventoryUI::SwipeOut);
}

void InventoryUI::OnEnable() {
    // Instance doubles as the mark that set-up has run: the first enable does the full set-up,
    // later ones just zoom out and show the model again.
    if (Instance != this) {
        FirstActivation();
        return;
    }
    OnSwipe(false);
    if (auto* m = ivModel.get()) m->CurrentModel(true);
}

void InventoryUI::OnDisable() {
    if (auto* m = ivModel.get()) m->CurrentModel(false);
}

void InventoryUI::OnDestroy() {
    // Another screen that has since become Instance keeps its place.
    if (Instance == this) Instance = nullptr;
}

void InventoryUI::FirstActivation() {
    // Set before anything else, so an OnEnable raised during the set-up takes the short path
    // instead of starting it again.
    Instance = this;
    drag = gameObject()->GetComponentInChildren<InventoryDrag>(true);
    swipe = gameObject()->GetComponent<engine::AudioSource>();
    if (auto* b = Buy.get()) {
        // Emptied first so that one click runs just the handler added here; the other buttons
        // follow the same pattern.
        b->onClick.RemoveAll();
        b->onClick.Add([this] { OnBuyButton(); });
    }
    if (auto* b = Next.get()) {
        b->onClick.RemoveAll();
        b->onClick.Add([this] { OnNextButton(); });
    }
    if (auto* b = Upgrade.get()) {
        b->onClick.RemoveAll();
        b->onClick.Add([this] { OnUpgradeButton(); });
    }
    if (auto* b = Swipe.get()) {
        b->onClick.RemoveAll();
        b->onClick.Add([this] { OnSwipwButton(); });
    }
    SetWeapon();
    Controller* game = Controller::Instance;
    // Only at exactly none; a launch that took the energy below zero shows nothing.
    if (game && game->Energy() == 0) {
        // The dialog can be answered after this screen is gone, so the callback holds a Ref and
        // tests it.
        engine::Ref<InventoryUI> self(this);
        game->ShowDialog(
            "Low Energy!", "Your Energy Is Low : Watch Video Ads to Upgrade Energy or Purchase from Store",
            "Watch Video",
            [self](bool answer) {
                if (auto* screen = self.get()) screen->OnLowEnergyAnswer(answer);
            },
            false);
    }
}

void InventoryUI::OnLowEnergyAnswer(bool answer) {
    // Declining leads to the store. Accepting starts the video, and energy is added only if it
    // reports the reward as earned.
    if (!answer) {
        TellMenu("OnStoreButton");
        return;
    }
    if (Controller* game = Controller::Instance)
        game->RewardedVideo([](bool earned) {
            // Looked up again because the video ends later, when the earlier pointer may no longer
            // hold.
            Controller* c = Controller::Instance;
            if (!earned || !c) return;
            c->SetEnergy(c->Energy() + kVideoEnergy);
            TellMenu("UpdateEeconomy", 4);
        });
}

void InventoryUI::SetWeapon() {
    const Controller* game = Controller::Instance;
    if (!game) return;
    const std::vector<Weapon>& weapons = game->Weapons();
    // The slots are filled from the list; a slot without a weapon stays hidden.
    for (size_t k = 0; k < WeaponList.size(); ++k) {
        engine::Transform* slot = WeaponList[k].get();
        if (!slot) continue;
        // With 7 weapons and 10 slots, slots 7 to 9 are hidden. Weapons beyond the last slot are
        // not listed.
        const bool filled = k < weapons.size();
        slot->gameObject()->SetActive(filled);
        if (!filled) continue;
        const Weapon& w = weapons[k];
        // The slot's children are taken by position: 0 highlight, 1 icon, 2 name label. Reordering
        // them in the layout breaks this.
        if (engine::Transform* highlight = slot->GetChild(0)) highlight->gameObject()->SetActive(false);
        if (engine::Transform* icon = slot->GetChild(1))
            if (auto* image = icon->gameObject()->GetComponent<engine::ui::Image>())
                if (engine::ImagePtr picture = w.Icon())
                    image->sprite = engine::ui::Sprite::Create(picture, w.Name);
        if (engine::Transform* label = slot->GetChild(2))
            if (auto* text = label->gameObject()->GetComponent<engine::ui::Text>()) text->text = w.Name;
    }
    // Has to follow the loop, which switched off the highlights that Show now sets.
    Show(game->SelectedWeapon());
}

void InventoryUI::Show(int ID) {
    const Controller* game = Controller::Instance;
    if (!game) return;
    const Weapon& weapon = game->GetWeapon(ID);
    // GetWeapon may answer with a different weapon. From here on the ID of the weapon received
    // counts, so highlight, model and strip position agree with the details.
    if (weapon.ID != ID) {
        engine::Log::Warning("weapon screen: no weapon " + std::to_string(ID) + "; showing " +
                             std::to_string(weapon.ID) + " (" + weapon.Name + ")");
        ID = weapon.ID;
    }
    for (size_t k = 0; k < WeaponList.size(); ++k)
        if (engine::Transform* slot = WeaponList[k].get())
            if (engine::Transform* highlight = slot->GetChild(0))
                highlight->gameObject()->SetActive(ID == static_cast<int>(k) + kFirstShopWeapon);
    gameObject()->SetActive(true);
    // Kept as a plain pointer to the controller's object, which must stay in place while the
    // screen uses it. It has to be set before UpdateDetail, which reads it.
    currentWeapon = &weapon;
    UpdateDetail(false);
    if (auto* m = ivModel.get()) m->ShowWeapon(weapon.Type(), ID - kFirstShopWeapon);
    const float x = rectStart + rectFactor() * static_cast<float>(ID - kFirstShopWeapon);
    engine::Log::Debug("Rect Target :" + engine::text::ShortestDecimal(x));
    if (auto* strip = weaponRect.get())
        engine::tween::AnchorPos(strip, {x, 0.0f}, kStripSeconds).SetEase(engine::Ease::InBack);
}

void InventoryUI::UpdateDetail(bool isUpgrade) {
    const Weapon* w = currentWeapon;
    if (!w) return;
    if (auto* t = Name.get()) t->text = w->Name;
    if (auto* t = Type.get()) t->text = "Primary";
    // Levels are stored from 0 and shown from 1.
    if (auto* t = UpgradeLevel.get()) t->text = std::to_string(w->UpgradeLevel() + 1);
    if (auto* t = UpgradeStatus.get()) t->text = w->UpgradeStatus();
    if (auto* t = Price.get()) t->text = Controller::GetArrangeAmount(std::to_string(w->Price));

    // Ownership switches the controls: an owned weapon shows Upgrade and Next, any other shows Buy
    // and the price tag.
    const bool p = w->IsPurchased();
    if (auto* b = Upgrade.get()) {
        b->gameObject()->SetActive(p);
        b->interactable = w->HasUpgrade();
    }
    engine::SetActiveIfAlive(Buy, !p);
    engine::SetActiveIfAlive(Next, p);
    if (auto* t = Price.get())
        if (engine::Transform* tag = t->transform()->parent()) tag->gameObject()->SetActive(!p);

    const WeaponUpgrade& c = w->CurrentUpgrade();
    const WeaponUpgrade& n = w->NextUpgrade();
    struct Row {
        InventoryUpgradeUI* row;
        float current, next;
    };
    // A row takes the present value and the gain, not the next value: a Power of 50 going to 60 is
    // passed as 50 and 10.
    for (const Row& r :
         {Row{Power.get(), c.Power, n.Power}, Row{Zoom.get(), c.Zoom, n.Zoom},
          Row{Stability.get(), c.Accuracy, n.Accuracy}, Row{Clip.get(), c.ClipSize, n.ClipSize},
          Row{Infrared.get(), c.InfraredTime, n.InfraredTime}})
        if (r.row) r.row->Show(r.current, r.next - r.current, p, isUpgrade);

    if (auto* bar = progress.get()) {
        // The index of the top level. Casting before subtracting turns an empty list into -1
        // rather than a huge unsigned number. Five entries give 4, so level 2 fills the bar to 2
        // of 4; with one entry or none the bar is hidden.
        const int last = static_cast<int>(w->Upgrades.size()) - 1;
        bar->gameObject()->SetActive(last > 0);
        if (last > 0) bar->Show("UPGRADE", static_cast<float>(w->UpgradeLevel()), static_cast<float>(last));
    }
    // Showing an owned weapon also selects it. Browsing one that is not owned leaves the earlier
    // selection as it was.
    if (p)
        if (Controller* game = Controller::Instance) game->SetSelectedWeapon(w->ID);
}

void InventoryUI::ShowNotEnoughCash() {
    DialogBox* box = NotEnoughCash.get();
    if (!box) {
        engine::Log::Warning("weapon screen: the menu has no not-enough-cash box");
        return;
    }
    box->Show("NOT ENOUGH CASH !",
              "You are low on cash. But Don't Worry watch video for Free <color=\"green\">500</color> Cash",
              "Watch Video AD", nullptr, false);
}

void InventoryUI::OnBuyButton() {
    OnClickSound(0);
    Controller* game = Controller::Instance;
    const Weapon* w = currentWeapon;
    if (!game || !w) return;
    // Cash equal to the price is enough: 500 buys a weapon costing 500 and leaves 0.
    if (game->Cash() < w->Price) {
        ShowNotEnoughCash();
        return;
    }
    // Must precede UpdateDetail, which reads the ownership to swap the buttons and select the
    // weapon.
    w->SetIsPurchased(true);
    game->SetCash(game->Cash() - w->Price);
    TellMenu("UpdateEeconomy", 1);
    UpdateDetail(false);
    // The zoom-in goes through at once and opens a new zoom window. While kZoomWindow is positive,
    // the zoom-out right after it falls inside that window and is postponed, so the view moves in
    // and then back out.
    OnSwipe(true);
    OnSwipe(false);
    OnClickSound(4);
    game->ShowDialog(
        "Congratulation !",
        "You have successfully Purchase Weapon and your Weapon is Selected Lets Play the Mission", "CLAIM",
        nullptr, false);
}

void InventoryUI::OnUpgradeButton() {
    Controller* game = Controller::Instance;
    const Weapon* w = currentWeapon;
    if (!game || !w) return;
    // Taken before the level is raised below, so price and ID belong to the step being bought.
    // Whether a next step exists is not tested here: UpdateDetail makes the button inactive when
    // HasUpgrade is false.
    const WeaponUpgrade& s = w->NextUpgrade();
    if (game->Cash() < s.Price) {
        ShowNotEnoughCash();
        return;
    }
    game->SetCash(game->Cash() - s.Price);
    if (auto* m = ivModel.get()) m->OnUpgrade(s.ID);
    // Keeps a drag from changing the pose during the animation; UpgradeCircleEnd switches it back
    // on.
    if (auto* d = drag.get()) d->SetEnabled(false);
    w->SetUpgradeLevel(w->UpgradeLevel() + 1);
    // Passes true so the rows can tell a fresh upgrade from a plain refresh.
    UpdateDetail(true);
    OnClickSound(4);
    TellMenu("UpdateEeconomy", 1);
}

void InventoryUI::UpgradeCircleEnd() {
    if (auto* d = drag.get()) d->SetEnabled(true);
    OnSwipe(false);
    // Timers left from an earlier upgrade are dropped, or its switch-off could hide the effect too
    // soon. The new pair shows it from 0.5 s to 1.5 s after this call.
    levelEffectOn_.Kill();
    levelEffectOff_.Kill();
    engine::Ref<engine::GameObject> effect = LevelEffect;
    levelEffectOn_ = engine::tween::DelayedCall(0.5, [effect] {
                         if (auto* e = effect.get()) e->SetActive(true);
                     }).SetTarget(this);
    levelEffectOff_ = engine::tween::DelayedCall(1.5, [effect] {
                          if (auto* e = effect.get()) e->SetActive(false);
                      }).SetTarget(this);
}

void InventoryUI::OnNextButton() {
    OnClickSound(1);
    if (auto* ad = InterstetialAd.get()) ad->SetActive(true);
    TellMenu("OnLoadingButton");
}

void InventoryUI::OnSwipwButton() {
    OnClickSound(0);
    OnSwipe(true);
}

void InventoryUI::OnSwipe(bool value) {
    const double now = engine::Time::time();
    // A zoom-in passes at any time and pushes swipeTime forward; a zoom-out passes only once that
    // time is reached, so the view does not flick in and straight out.
    if (now >= swipeTime || value) {
        // A zoom-in wins over a zoom-out still waiting from before.
        if (value) CancelInvoke("SwipeOut");
        if (auto* animator = gameObject()->GetComponent<engine::Animator>()) animator->SetBool("Zoom", value);
        if (auto* m = ivModel.get()) {
            m->_dragged = value;
            // Zooming out goes to the idle pose; zooming in takes the upgrade pose while an
            // upgrade runs.
            m->SetTransform(!value ? 0 : m->IsUpgrade ? 2 : 1);
        }
        swipeTime = now + kZoomWindow;
        return;
    }
    // Too early to zoom out, so it is tried again later. Cancelling first leaves a single retry
    // waiting, however many requests arrive.
    CancelInvoke("SwipeOut");
    Invoke("SwipeOut", kSwipeOutRetry);
}

void InventoryUI::OnSwipe(float value) {
    if (auto* m = ivModel.get()) m->OnDrag(value);
    // Started only when the last play has ended, as restarting it on every movement event would
    // cut it off.
    if (auto* s = swipe.get(); s && !s->isPlaying()) s->Play();
}

// The delayed retry, called by name. It goes back through OnSwipe, which may postpone it again if
// a newer zoom-in has moved swipeTime.
void InventoryUI::SwipeOut() {
    OnClickSound(0);
    OnSwipe(false);
}

void InventoryUI::OnClickSound(int index) {
    if (auto* sound = SoundController::Instance) sound->Click(index);
}

}  // namespace HX
