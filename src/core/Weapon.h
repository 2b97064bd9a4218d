#pragma once
// A weapon with its upgrade steps. Whether it is bought and how far it is upgraded lives in the
// profile under its GetName key.

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/WeaponUpgrade.h"
#include "platform/render/Image.h"

namespace HX {

struct Weapon {
    std::string Name;                     // display name
    int32_t ID = 0;                       // the weapon's WeaponType; look-ups go by it
    std::string Description;              // carried
    int32_t Price = 0;                    // cash; 0 or less: owned from the start
    int32_t UnlockedRank = 0;             // carried
    std::vector<WeaponUpgrade> Upgrades;  // step 0 is the weapon as bought; at least one step
    mutable engine::ImagePtr tempIcon;    // picture cache

    WeaponType Type() const { return static_cast<WeaponType>(ID); }
    // "Weapon_" + the WeaponType name of ID ("Weapon_Sniper_1"; "Weapon_12" for no member).
    std::string GetName() const;
    bool IsPurchased() const;  // Price <= 0, else the stored flag under GetName
    void SetIsPurchased(bool value) const;
    int UpgradeLevel() const;  // stored under GetName + "UpgradeLevel", default 0
    // Clamped to 0 .. steps - 1 before it is stored.
    void SetUpgradeLevel(int value) const;
    // 1 "Classic", 2 "Siver", 3 "Gold", 4 "Diamond", anything else "Platinum".
    std::string UpgradeStatus() const;
    // The step at UpgradeLevel (a stored level outside the steps reads as the nearest step).
    const WeaponUpgrade& CurrentUpgrade() const;
    // The step after it, the first again when fully upgraded.
    const WeaponUpgrade& NextUpgrade() const;
    bool HasUpgrade() const;
    // "Weapons/" + ID from the resources, cached once found.
    engine::ImagePtr Icon() const;
};

}  // namespace HX
