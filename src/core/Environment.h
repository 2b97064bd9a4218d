#pragma once
// One hunting map. Its position in Controller::Data::Environments is its environment number.

#include <cstdint>
#include <string>

namespace HX {

struct Environment {
    std::string Name;          // display name; also part of its unlock key
    int32_t UnlockedRank = 0;  // carried

    // Stores 1 or 0 under "Environment_" + Name + "_Unlocked". Written only; nothing reads it.
    void SetIsUnlocked(bool value) const;
};

}  // namespace HX
