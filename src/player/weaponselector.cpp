/*
 * Keeps the list of shooters and swaps the active one through a short coroutine. Awake hides them
 * all and links player and mission controller; Start then asks for the first rifle by type. The
 * type overload limits how often a switch may happen and finds the index, and the index overload
 * does the timed swap. The ammunition methods write straight into the shooters, which hold the
 * counts.
 */
#include "player/weaponselector.h"

#include "menu/UIDetail.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/text/Log.h"
#include "platform/time/Time.h"
#include "player/genericShooter.h"
#include "player/playercontroller.h"
#include "player/raycastfire.h"

void weaponselector::RegisterOperations(engine::OperationTable& ops) {
    ops.Add("playSwithSound", &weaponselector::playSwithSound);
    ops.Add("showAIM", &weaponselector::showAIM);
}

void weaponselector::Awake() {
    playercontrol = gameObject()->GetComponent<playercontroller>();
    HX::GameController* controller = HX::GameController::Instance();
    controller->weaponSelector = this;
    controller->playerController = playercontrol;
    // All shooters start hidden, which is also how the first switch knows that there is no rifle
    // to put away.
    for (const auto& w : weapons)
        if (auto* shooter = w.get()) shooter->gameObject()->SetActive(false);
    grenade = 100;
    if (!weapons.empty()) currentweapon = weapons.front();
    canswitch = true;
}

void weaponselector::Start() {
    SwitchWeapon(HX::WeaponType::Sniper_1);
}

bool weaponselector::IsAim() const {
    auto* w = currentweapon.get();
    return w && w->IsAim;
}

bool weaponselector::IsEnemy() const {
    auto* w = currentweapon.get();
    auto* ray = w ? w->weaponfirer.get() : nullptr;
    return ray && ray->IsEnemy;
}

void weaponselector::SwitchWeapon(HX::WeaponType type) {
    const double now = engine::Time::time();
    if (now < switchTime) return;
    // A switch at 10.0 s blocks others until 11.0 s. That outlasts the half-second hide, so two
    // swaps requested by type don't overlap. The time is spent even when no shooter has the type.
    switchTime = now + 1.0;
    for (size_t i = 0; i < weapons.size(); ++i) {
        genericShooter* shooter = weapons[i].get();
        // The first shooter of the type wins; later ones with the same type are not reached.
        if (!shooter || shooter->Type != type) continue;
        StartRoutine(SwitchWeapon(static_cast<int>(i)));
        if (auto* body = playercontrol.get()) {
            if (auto* head = body->headanimator.get()) head->SetFloat("Gun", static_cast<float>(type));
        }
        if (auto* ui = HX::GameController::Instance()->gameUI.get()) ui->SetScope(0, false);
        return;
    }
}

engine::Routine weaponselector::SwitchWeapon(int _index) {
    if (auto* w = currentweapon.get()) w->gameObject()->BroadcastMessage("doRetract");
    // The hide takes half a second; with no rifle out yet (the hunt's start) there is none to wait
    // for, and the hunt screen would show for that long with no rifle in hand.
    if (auto* w = currentweapon.get(); w && w->gameObject()->activeInHierarchy())
        co_await engine::WaitForSeconds(0.5);
    if (_index < 0 || _index >= static_cast<int>(weapons.size())) co_return;
    // The old shooter is switched off before currentweapon is replaced, since afterwards this
    // reference would no longer lead to it.
    if (auto* w = currentweapon.get()) w->gameObject()->SetActive(false);
    currentweapon = weapons[static_cast<size_t>(_index)];
    genericShooter* next = currentweapon.get();
    if (!next) co_return;
    next->gameObject()->SetActive(true);
    next->gameObject()->BroadcastMessage("doNormal");
    ShowAmmo(next->currentammo, next->clipSize);
}

void weaponselector::ShowAmmo(int clipAmmo, int clipSize) {
    if (auto* display = uiDetail.get())
        display->Show(static_cast<float>(clipAmmo), static_cast<float>(clipSize));
}

// Adds to the reserve, while UpdateCurrentWeaponAmmo replaces it: with 10 in reserve, an amount of
// 5 gives 15 here and 5 there.
void weaponselector::InitCurrentWeaponAmmo(int amountAmmo) {
    if (auto* w = currentweapon.get()) w->totalAmmo += amountAmmo;
}

void weaponselector::UpdateCurrentWeaponAmmo(int amountAmmo) {
    if (auto* w = currentweapon.get()) w->totalAmmo = amountAmmo;
}

// weaponNumber is an index into weapons, not a WeaponType. The count is stored even for a shooter
// that is not in hand.
void weaponselector::PickAmmo(int weaponNumber, int amountAmmo) {
    if (weaponNumber < 0 || weaponNumber >= static_cast<int>(weapons.size())) {
        engine::Log::Warning("weaponselector: an ammunition pick-up for weapon " +
                             std::to_string(weaponNumber) + ", which the player does not carry");
        return;
    }
    genericShooter* shooter = weapons[static_cast<size_t>(weaponNumber)].get();
    if (!shooter) return;
    shooter->totalAmmo += amountAmmo;
    // Only the shooter in hand is told, and it receives the new total, not the amount picked up:
    // 30 plus 20 sends 50.
    if (shooter == currentweapon.get())
        shooter->gameObject()->BroadcastMessage("pickAmmo", shooter->totalAmmo);
}

void weaponselector::showAIM(bool show) {
    if (auto* aim = AIM.get()) aim->SetActive(show);
}

void weaponselector::playSwithSound() {
    if (auto* source = myaudioSource.get(); source && switchsound) source->PlayOneShot(switchsound, 1.0f);
}
