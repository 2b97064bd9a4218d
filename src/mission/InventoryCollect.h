#pragma once
// A weapon pickup on a mission map: a trigger volume listing the weapon kinds it offers. The
// player's trigger handler tells it when the player steps in or out; the first visit builds the
// list of weapon records. Collecting the last listed weapon takes the pickup off the map.

#include <vector>

#include "core/GameTypes.h"
#include "core/Weapon.h"
#include "platform/object/GameObject.h"

namespace HX {

class InventoryCollect : public engine::Component {
  public:
    std::vector<WeaponType> ivTypes;           // the weapons offered, in order (scene)
    std::vector<Weapon> typesItem;             // their records, built on first use
    bool IsGet = false;                        // typesItem has been built
    engine::Ref<engine::GameObject> waypoint;  // optional HUD marker for this pickup

    // Builds typesItem once, from the game data (an unknown kind gets the first weapon).
    void GetData();
    // The player entered (true) or left (false) the volume.
    void OnAction(bool Trigger);
    // Takes a listed weapon off (matched by ID); the pickup goes once nothing is left. Null: none.
    void ItemCollected(const Weapon* item);
    // Offers these kinds and shows the pickup (a list already built stays as built).
    void Show(const std::vector<WeaponType>& kinds);
};

}  // namespace HX
