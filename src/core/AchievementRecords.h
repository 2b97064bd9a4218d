#pragma once
// Entries of the achievement and statistic panels. Controller holds the lists; the panels make one
// tile per entry. Progress is kept per kind of deed, so every entry of a kind reads the same count.

#include <cstdint>
#include <iterator>
#include <string>

#include "platform/ui/Sprite.h"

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

// The kind's name, as the profile keys spell it ("Kill", "HeadShot", ...).
inline const char* KindName(Type type) {
    static constexpr const char* kNames[] = {"Kill",   "HeadShot",        "Level",      "Mission",
                                             "Sniper", "RockectLauncher", "PerfectLand"};
    const auto i = static_cast<size_t>(type);
    return i < std::size(kNames) ? kNames[i] : "Unknown";
}

struct Item {
    std::string Title;
    std::string Detail;
    engine::ui::SpritePtr Icon;
    int CurrentCount = 0;  // progress
    int MaxCount = 0;      // target; must be above 0
    int reward = 1;        // gold credited once when collected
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
    engine::ui::SpritePtr Icon;
    float Count = 0;  // running total
    Type type = Type::Kill;
};

}  // namespace HX::Statistic
