#pragma once
// The enumerations of the game data. Their numbers are what GameFile.xml and the profile hold, so
// they never change.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/EnumText.h"

namespace HX {

// The animal of a card.
enum class CardType : int32_t {
    Deer = 0,
    Bear = 1,
    Fox = 2,
    Boar = 3,
    Lion = 4,
    Elephant = 5,
    Rhino = 6,
    Zebra = 7,
    Dinosaur = 8,
    Wolf = 9,
};

// The name of each card type as the content files and the models spell it. A member added
// without a name here makes the compiler (-Wswitch) point at this switch (see core/EnumText.h).
constexpr const char* CardTypeText(CardType type) {
    switch (type) {
        case CardType::Deer:
            return "Deer";
        case CardType::Bear:
            return "Bear";
        case CardType::Fox:
            return "Fox";
        case CardType::Boar:
            return "Boar";
        case CardType::Lion:
            return "Lion";
        case CardType::Elephant:
            return "Elephant";
        case CardType::Rhino:
            return "Rhino";
        case CardType::Zebra:
            return "Zebra";
        case CardType::Dinosaur:
            return "Dinosaur";
        case CardType::Wolf:
            return "Wolf";
    }
    return nullptr;
}

// The number of card types (the members are numbered 0, 1, 2, ... without gaps).
inline constexpr int kCardTypeCount = EnumCount(CardTypeText);

enum class WeaponType : int32_t {
    Pistol = 0,
    Rifle = 1,
    Sniper_1 = 2,
    Sniper_2 = 3,
    Sniper_3 = 4,
    Sniper_4 = 5,
    Sniper_5 = 6,
    Sniper_6 = 7,
};

// The shop's weapons are Sniper_1 .. Sniper_6, one rifle model each; the game data may list no
// more weapons than that.
inline constexpr int kShopWeaponModels =
    static_cast<int>(WeaponType::Sniper_6) - static_cast<int>(WeaponType::Sniper_1) + 1;

// A weapon number's place among the shop's rifles, Sniper_1 at 0: the index of its skin, its
// attachment slot and its scope overlay. Pistol and Rifle come out below 0.
constexpr int ShopWeaponIndex(int weaponId) {
    return weaponId - static_cast<int>(WeaponType::Sniper_1);
}

// How a store pack is paid. 2 is not used.
enum class PriceType : int32_t {
    Cash = 0,
    Gold = 1,
    Ad = 3,  // a number of watched rewarded videos
};

// The kind of a store pack; its name also names the pack's video counter key.
enum class PackType : int32_t {
    Cash_1 = 0,
    Cash_2 = 1,
    Cash_3 = 2,
    Cash_4 = 3,
    Gold_1 = 4,
    Gold_2 = 5,
    Gold_3 = 6,
    Gold_4 = 7,
    Energy_1 = 8,
    Energy_2 = 9,
    Energy_3 = 10,
    Energy_4 = 11,
    RemoveAds = 12,
    UnlockAllLevel = 13,
    UnlockAllGuns = 14,
    UnlockEveryThings = 15,
};

// The member's name ("Sniper_1"); for a number that names no member, its decimal digits ("12").
std::string CardTypeName(CardType type);
std::string WeaponTypeName(WeaponType type);
std::string PackTypeName(PackType type);

// The member of that name, exactly as CardTypeName writes it; false for any other text.
bool ParseCardType(std::string_view text, CardType& out);

// Whether the number names a member.
bool IsCardType(int value);
bool IsWeaponType(int value);
bool IsPriceType(int value);
bool IsPackType(int value);

}  // namespace HX
