#pragma once
// One playable level of a mode.

#include <cstdint>
#include <string>

namespace HX {

struct Level {
    std::string Name;   // carried
    int32_t MapID = 0;  // environment number of the level's map (and index of its map scene)
    int32_t Card = 0;   // CardType of the level's animal
};

}  // namespace HX
