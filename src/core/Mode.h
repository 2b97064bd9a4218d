#pragma once
// One game mode. Its position in Controller::Data::Modes is its mode number.

#include <string>
#include <vector>

#include "core/Level.h"

namespace HX {

struct Mode {
    std::string Name;           // carried
    std::vector<Level> Levels;  // in play order; a level's position is its level number
};

}  // namespace HX
