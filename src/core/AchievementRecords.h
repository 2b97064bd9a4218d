#pragma once
// Entries of the achievement and statistic panels. Controller holds the lists; the panels make one
// tile per entry.

#include <cstdint>
#include <string>

#include "platform/render/Image.h"

namespace HX::Achievement {

// Kinds of deed, shared with the statistics.
enum class Type : int32_t {
    Kill = 0,
    HeadShot = 1,
    Level = 2,
    Mission = 3,
    Sniper = 4,
    RockectLauncher = 5,  // spelled so
    PerfectLand = 6,
};

struct Item {
    std::string Title;
    std::string Detail;
    engine::ImagePtr Icon;
    int CurrentCount = 0;  // progress
    int MaxCount = 0;      // target; must be above 0
    int reward = 1;        // reward amount (never credited)
    Type type = Type::Kill;
    bool IsCollected = false;
};

}  // namespace HX::Achievement

namespace HX::Statistic {

enum class Type : int32_t {
    Kill = 0,
    HeadShot = 1,
    Level = 2,
    Mission = 3,
    Sniper = 4,
    RockectLauncher = 5,
    PerfectLand = 6,
};

struct Item {
    std::string Title;
    std::string Detail;
    engine::ImagePtr Icon;
    float Count = 0;  // running total
    Type type = Type::Kill;
};

}  // namespace HX::Statistic
