/*
 * Builds the list of offered weapon records on the first visit and shrinks it as weapons are
 * collected, hiding the pickup once it is empty.
 */
#include "mission/InventoryCollect.h"

#include <algorithm>

#include "core/Controller.h"

namespace HX {

void InventoryCollect::GetData() {
    if (IsGet) return;
    // Set before the game data is checked, so the list is built at most once, even when it comes
    // out empty.
    IsGet = true;
    typesItem.clear();
    const Controller* game = Controller::Instance;
    if (!game || game->Weapons().empty()) return;  // no game data: nothing to offer
    for (WeaponType kind : ivTypes) typesItem.push_back(game->GetWeapon(kind));
}

void InventoryCollect::OnAction(bool Trigger) {
    (void)Trigger;  // entering and leaving both only prepare the list
    GetData();
}

void InventoryCollect::ItemCollected(const Weapon* item) {
    if (item) {
        // Removes only the first match, so a kind listed twice must be collected twice.
        auto it = std::find_if(typesItem.begin(), typesItem.end(),
                               [&](const Weapon& w) { return w.ID == item->ID; });
        if (it != typesItem.end()) typesItem.erase(it);
    }
    if (!typesItem.empty()) return;
    if (auto* marker = waypoint.get()) marker->SetActive(false);
    gameObject()->SetActive(false);
}

void InventoryCollect::Show(const std::vector<WeaponType>& kinds) {
    ivTypes = kinds;
    gameObject()->SetActive(true);
}

}  // namespace HX
