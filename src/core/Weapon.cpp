/*
 * Answers what a weapon is called, whether it is owned and which upgrade step applies. Ownership
 * and step are read from the profile at each call, under keys built from the ID, so the setters
 * can be const and copies of a weapon agree. A change to how GetName builds its text would lose
 * sight of progress already stored.
 */
#include "core/Weapon.h"

#include <algorithm>

#include "platform/math/MathUtil.h"
#include "platform/res/Resources.h"
#include "platform/store/KeyValueStore.h"

namespace HX {

namespace {

// Returned for a weapon without steps, which the loader never lets through.
const WeaponUpgrade kNoUpgrade{};

}  // namespace

std::string Weapon::GetName() const {
    return "Weapon_" + WeaponTypeName(Type());
}

bool Weapon::IsPurchased() const {
    // A free weapon counts as owned before the profile is asked, so SetIsPurchased(false) does not
    // change the answer for it.
    if (Price <= 0) return true;
    return engine::KeyValueStore::Profile().GetInt(GetName(), 0) == 1;
}

void Weapon::SetIsPurchased(bool value) const {
    engine::KeyValueStore::Profile().SetInt(GetName(), value ? 1 : 0);
}

int Weapon::UpgradeLevel() const {
    const int last = std::max(0, static_cast<int>(Upgrades.size()) - 1);
    return engine::KeyValueStore::Profile().GetIntIn(GetName() + "UpgradeLevel", 0, 0, last);
}

void Weapon::SetUpgradeLevel(int value) const {
    // Without steps, size - 1 would be -1, and std::clamp needs a lower bound no greater than the
    // upper one.
    const int last = std::max(0, static_cast<int>(Upgrades.size()) - 1);
    engine::KeyValueStore::Profile().SetInt(GetName() + "UpgradeLevel", std::clamp(value, 0, last));
}

std::string Weapon::UpgradeStatus() const {
    switch (UpgradeLevel()) {
        case 1:
            return "Classic";
        case 2:
            return "Siver";
        case 3:
            return "Gold";
        case 4:
            return "Diamond";
        default:
            return "Platinum";
    }
}

const WeaponUpgrade& Weapon::CurrentUpgrade() const {
    if (Upgrades.empty()) return kNoUpgrade;
    // A stored level can outlast a data file with fewer steps; never index past the list.
    const int last = static_cast<int>(Upgrades.size()) - 1;
    return Upgrades[static_cast<size_t>(std::clamp(UpgradeLevel(), 0, last))];
}

const WeaponUpgrade& Weapon::NextUpgrade() const {
    if (Upgrades.empty()) return kNoUpgrade;
    // With five steps, level 3 gives step 4, while level 4 gives 5, which wraps to step 0.
    // HasUpgrade tells a real next step from this wrap.
    const int next = engine::math::WrapIndex(static_cast<long long>(UpgradeLevel()) + 1,
                                             static_cast<int>(Upgrades.size()));
    return Upgrades[static_cast<size_t>(next)];
}

bool Weapon::HasUpgrade() const {
    return UpgradeLevel() < static_cast<int>(Upgrades.size()) - 1;
}

engine::ImagePtr Weapon::Icon() const {
    // An empty result does not count as cached, so the look-up is repeated at the next call.
    if (!tempIcon) tempIcon = engine::Resources::GetGenerated<engine::Image>("Weapons/" + std::to_string(ID));
    return tempIcon;
}

}  // namespace HX
