#pragma once
// One huntable animal kind and the environments it is hunted in. Fields come from GameFile.xml;
// the player's state of a card (level count, unlock flag) lives in the profile, per pair of card
// and environment of the selected level, so the properties depend on Controller's selection at
// the moment they are read.

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/render/Image.h"

namespace HX {

struct Card {
    std::string Name;                   // display name; also the picture "CardIcons/" + Name
    int32_t ID = 0;                     // the card's CardType; look-ups go by it
    int32_t TotalLevels = 0;            // compared in IsCompleted
    int32_t Health = 0;                 // carried
    int32_t Xp = 0;                     // carried
    std::vector<int32_t> Environments;  // environment numbers the card is hunted in
    std::vector<int32_t> UnlockedRank;  // parallel to Environments (wraps when shorter): level count
                                        // from which the card is unlocked there
    std::string Description;            // carried
    mutable engine::ImagePtr tempIcon;  // picture cache, empty until first use

    CardType Type() const { return static_cast<CardType>(ID); }
    // "Card_" + ID + "_Mission_" + environment of the selected level: the card's key base.
    std::string getLevelID() const;
    // The key base in a given environment ("Card_3_Mission_1").
    std::string KeyBase(int environment) const;
    int Level() const;  // stored under getLevelID + "_Level", default 0
    // Stored flag under getLevelID + "_Unlocked", else unlocked by the player's level count.
    bool IsUnlocked() const;
    void SetIsUnlocked(bool value) const;
    bool IsCompleted() const { return Level() >= TotalLevels; }
    // The level count needed in the selected environment; 20 when the card is not hunted there.
    int getUnlockedRank() const;
    bool HasEnvironment(int id) const;
    // "CardIcons/" + Name from the resources, cached once found.
    engine::ImagePtr Icon() const;
};

}  // namespace HX
