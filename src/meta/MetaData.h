#pragma once
// The fixed content of the menu's daily features, read once from content/meta.xml: the seven
// rewards of the daily claim, the bonus calendar, the prize wheel's slots and price, and the
// achievement and statistic entries. The menu's prefabs copy it into their components.
//
// Checked at start like the game data: every reward kind must be one the game can hand over,
// every picture one the menu can draw, and a list the features index must not be empty.

#include <string>
#include <string_view>
#include <vector>

namespace HX {

// What a reward hands over to the profile.
enum class MetaRewardKind {
    Cash,          // adds Amount cash
    Gold,          // adds Amount gold
    Energy,        // adds Amount energy
    EnergyRefill,  // sets energy to Amount (the refill of the first day)
    DinoMode,      // opens the dinosaur mode; its Fallback is granted once the mode is open
};

// The pictures a reward or entry may name; the menu draws each of them.
enum class MetaPicture { Cash, Gold, Energy, Dinosaur, Rank };

const char* MetaRewardKindName(MetaRewardKind kind);
const char* MetaPictureName(MetaPicture picture);

struct MetaGrant {
    MetaRewardKind kind = MetaRewardKind::Cash;
    int amount = 0;  // [> 0]; unused by DinoMode
    MetaPicture picture = MetaPicture::Cash;
};

// One day of the claim popup's cycle.
struct ClaimReward {
    std::string title;  // under the picture, e.g. "1,000 CASH"
    MetaGrant grant;
    MetaGrant fallback;  // DinoMode only: what the day gives once the mode is open
    std::string fallbackTitle;
};

// One tile of the bonus calendar. The calendar and the wheel name their prizes with the same
// six types as the game's other reward lists; only Cash and Energy credit anything here.
struct CalendarEntry {
    std::string title;   // "DAY 1"
    int reward = 0;      // amount [> 0]
    int rewardType = 0;  // DailyBonus::RewardType number: Cash 0 or Energy 4
    MetaPicture icon = MetaPicture::Cash;
};

struct WheelSlot {
    std::string name = "Cash";  // the prize's title on the card
    float angle = 30.0f;        // degrees [0, 360): the wheel's z rotation that brings it under the pointer
    int type = 0;               // MagicWheelManager::RewardType number: Cash 0 or Energy 4
    int reward = 1;             // amount [> 0]
    MetaPicture icon = MetaPicture::Cash;
};

// Achievement and statistic entries of the menu's two list panels. `type` is the kind of deed,
// an Achievement::Type / Statistic::Type number.
struct AchievementEntry {
    std::string title;
    std::string detail;
    MetaPicture icon = MetaPicture::Rank;
    int maxCount = 0;  // target [> 0]
    int reward = 1;    // gold credited when collected [>= 0]
    int type = 0;
};

struct StatisticEntry {
    std::string title;
    std::string detail;
    MetaPicture icon = MetaPicture::Rank;
    int type = 0;
};

struct MetaData {
    static constexpr size_t kClaimDays = 7;  // the daily claim's cycle

    std::vector<ClaimReward> dailyRewards;  // exactly kClaimDays
    std::vector<CalendarEntry> calendar;    // at least one
    int wheelPrice = 300;                   // cash per paid spin [>= 0]
    std::vector<WheelSlot> wheel;           // at least one, each at its own angle
    std::vector<AchievementEntry> achievements;
    std::vector<StatisticEntry> statistics;
};

inline constexpr std::string_view kMetaResource = "meta.xml";

// Reads and checks a meta document. On failure `error` names the file, the line and the problem
// (one line per problem) and `out` is left empty.
bool ParseMetaData(std::string_view xml, const std::string& fileName, MetaData& out, std::string& error);
// The same for content/meta.xml.
bool LoadMetaData(MetaData& out, std::string& error);
// The checked content, read on first use; empty (logged) when it cannot be read, which start-up
// has already refused.
const MetaData& MetaContent();

}  // namespace HX
