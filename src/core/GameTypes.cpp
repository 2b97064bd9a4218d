/*
 * Turns the game data's numbers into names and tests whether a raw number names a member. Card
 * types go through the switch in the header, while weapons and packs use tables indexed by the
 * number itself. The order of each table must therefore match its enum, and its length sets the
 * range that the tests accept.
 */
#include "core/GameTypes.h"

#include <array>

namespace HX {

namespace {

constexpr std::array<const char*, 8> kWeaponNames = {"Pistol",   "Rifle",    "Sniper_1", "Sniper_2",
                                                     "Sniper_3", "Sniper_4", "Sniper_5", "Sniper_6"};

constexpr std::array<const char*, 16> kPackNames = {
    "Cash_1",    "Cash_2",         "Cash_3",        "Cash_4",           "Gold_1",   "Gold_2",
    "Gold_3",    "Gold_4",         "Energy_1",      "Energy_2",         "Energy_3", "Energy_4",
    "RemoveAds", "UnlockAllLevel", "UnlockAllGuns", "UnlockEveryThings"};

template <size_t N>
std::string NameOf(const std::array<const char*, N>& names, int32_t value) {
    // With the eight weapon names, 7 gives "Sniper_6", while 8 and -1 fall through to their
    // digits.
    if (value >= 0 && static_cast<size_t>(value) < N) return names[static_cast<size_t>(value)];
    return std::to_string(value);
}

}  // namespace

std::string CardTypeName(CardType type) {
    return EnumName(CardTypeText, type);
}

bool ParseCardType(std::string_view text, CardType& out) {
    return ParseEnum(CardTypeText, text, out);
}

std::string WeaponTypeName(WeaponType type) {
    return NameOf(kWeaponNames, static_cast<int32_t>(type));
}
std::string PackTypeName(PackType type) {
    return NameOf(kPackNames, static_cast<int32_t>(type));
}

bool IsCardType(int value) {
    return value >= 0 && value < kCardTypeCount;
}
bool IsWeaponType(int value) {
    return value >= 0 && value < static_cast<int>(kWeaponNames.size());
}
bool IsPriceType(int value) {
    // Not a range test, because 2 lies between the valid numbers without naming a member.
    return value == 0 || value == 1 || value == 3;
}
bool IsPackType(int value) {
    return value >= 0 && value < static_cast<int>(kPackNames.size());
}

}  // namespace HX
