#pragma once
// A weapon model's skin and attachment sets, by the weapon's index (its ID - 2), in the shop's
// showcase and in the player's hands. Minimal for now (the rifle in the hunt needs it): the skin
// and the attachment set; the upgrade mounts come with the shop.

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

    engine::MaterialPtr mainMaterial;                // shared by every renderer of the model
    std::vector<engine::MaterialPtr> skinsMaterial;  // one per weapon index
    std::vector<Upgrade> Upgrades;                   // one attachment set per weapon index
    int tempIndex = -2;                              // the set shown; -2 before the first

    // The skin and attachment set of weapon index `materialIndex`; an index outside the lists is
    // reported and changes nothing.
    void SetSkins(int materialIndex);
    void SetUpgrade(int index);
};

}  // namespace HX
