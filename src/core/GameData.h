#pragma once
// The game's fixed content, read once from the text resource "GameFile" (content/GameFile.xml)
// and never changed afterwards. Controller keeps it as Controller::Data.

#include <string>
#include <string_view>
#include <vector>

#include "core/Card.h"
#include "core/Environment.h"
#include "core/Mode.h"
#include "core/Pack.h"
#include "core/Weapon.h"

namespace HX {

struct GameData {
    std::vector<Card> Cards;
    std::vector<Environment> Environments;  // position = environment number (Level.MapID)
    std::vector<Weapon> Weapons;            // in ID order from Sniper_1, as the weapon shop expects
    std::vector<Pack> Packs;
    std::vector<Mode> Modes;  // position = mode number
};

// The resource the game data comes from.
inline constexpr std::string_view kGameFileResource = "GameFile";

// Reads and checks a game data document. On failure `error` names the file, the line and the
// problem (one line per problem) and `out` is left empty. Never throws.
bool ParseGameData(std::string_view xml, const std::string& fileName, GameData& out, std::string& error);
// The same for the resource "GameFile"; a missing resource is one clear message.
bool LoadGameData(GameData& out, std::string& error);

}  // namespace HX
