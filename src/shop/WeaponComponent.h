#pragma once
// A weapon model's skin, attachment sets and attachment mounts, by the weapon's index (its ID - 2),
// in the shop's showcase and in the player's hands. The mounts are what the shop's upgrade
// animation drops into place.

#include <vector>

#include "platform/object/GameObject.h"
#include "platform/render/Material.h"

namespace HX {

class WeaponComponent : public engine::Component {
  public:
    struct Upgrade {
        bool IsUsed = false;                                // this set is shown
        std::vector<engine::Ref<engine::Transform>> Parts;  // the objects of the set
    };

    engine::Ref<engine::Transform> scopeParent;      // mount of the scope
    engine::Ref<engine::Transform> clipoParent;      // mount of the magazine
    engine::Ref<engine::Transform> damageParent;     // mount of the barrel fitting
    engine::Ref<engine::Transform> noselParent;      // mount of the muzzle device
    engine::MaterialPtr mainMaterial;                // shared by every renderer of the model
    std::vector<engine::MaterialPtr> skinsMaterial;  // one per weapon index
    std::vector<Upgrade> Upgrades;                   // one attachment set per weapon index
    int tempIndex = -2;                              // the set shown; -2 before the first

    // The skin and attachment set of weapon index `materialIndex`; an index outside the lists is
    // reported and changes nothing.
    void SetSkins(int materialIndex);
    void SetUpgrade(int index);
    // The mount an upgrade step animates, by the step's ID: 0 scope, 1 magazine, 2 barrel,
    // 3 muzzle, any other the scope.
    engine::Transform* GetUpgrade(int index) const;
};

}  // namespace HX
