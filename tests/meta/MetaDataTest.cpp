/*
 * Tests the reward data from two sides: the file the game loads must parse and hold the expected
 * prizes, and small documents with one fault each must be refused with an error that names the
 * place. The documents are put together by Document from the pieces of Rewards, kEntry and kSlot.
 * Each piece ends its own line, so the line numbers in the expected messages can be worked out.
 */
#include "meta/MetaData.h"

#include <gtest/gtest.h>

#include <regex>

namespace HX {
namespace {

TEST(MetaData, ShippedFileHasTheSevenRewardsCalendarAndWheel) {
    MetaData m;
    std::string error;
    ASSERT_TRUE(LoadMetaData(m, error)) << error;
    // Asserted, not just expected: the indexed checks below would otherwise read past the end of a
    // short list.
    ASSERT_EQ(m.dailyRewards.size(), 7u);
    EXPECT_EQ(m.dailyRewards[0].grant.kind, MetaRewardKind::EnergyRefill);
    EXPECT_EQ(m.dailyRewards[0].grant.amount, 10);
    EXPECT_EQ(m.dailyRewards[1].grant.kind, MetaRewardKind::Cash);
    EXPECT_EQ(m.dailyRewards[1].grant.amount, 1000);
    EXPECT_EQ(m.dailyRewards[2].grant.amount, 50);
    EXPECT_EQ(m.dailyRewards[4].grant.kind, MetaRewardKind::DinoMode);
    EXPECT_NE(m.dailyRewards[4].fallback.kind, MetaRewardKind::DinoMode);
    EXPECT_EQ(m.calendar.size(), 7u);
    EXPECT_EQ(m.wheelPrice, 300);
    EXPECT_FALSE(m.wheel.empty());
}

// A document with every section valid; each case swaps one piece for a bad one.
std::string Document(const std::string& rewards, const std::string& calendar, const std::string& wheel,
                     const std::string& tail = "") {
    return "<?xml version=\"1.0\"?>\n<Meta>\n<DailyRewards>\n" + rewards + "</DailyRewards>\n<Calendar>\n" +
           calendar + "</Calendar>\n<WheelPrice>300</WheelPrice>\n<Wheel>\n" + wheel + "</Wheel>\n" + tail +
           "</Meta>\n";
}

std::string Rewards(const std::string& fourth = "<Reward><Kind>Gold</Kind><Amount>5</Amount></Reward>\n") {
    std::string out;
    for (int i = 0; i < 7; ++i)
        out += i == 3 ? fourth
                      : "<Reward><Kind>Cash</Kind><Amount>50</Amount><Picture>Cash</Picture></Reward>\n";
    return out;
}
const std::string kEntry = "<Entry><Reward>5</Reward><RewardType>Cash</RewardType></Entry>\n";
const std::string kSlot = "<Slot><Angle>30</Angle><Type>Cash</Type><Reward>10</Reward></Slot>\n";

TEST(MetaData, ContentErrorsNameFileLineAndProblem) {
    struct Case {
        const char* what;
        std::string xml;
        const char* message;  // a regular expression on the error text
    };
    const Case cases[] = {
        {"empty wheel", Document(Rewards(), kEntry, ""), "^meta.xml:[0-9]+: Wheel: no slots"},
        {"unknown claim kind",
         Document(Rewards("<Reward><Kind>Diamonds</Kind><Amount>5</Amount></Reward>\n"), kEntry, kSlot),
         "^meta.xml:7: .*field 'Kind': 'Diamonds' is no reward kind"},
        {"claim amount 0",
         Document(Rewards("<Reward><Kind>Gold</Kind><Amount>0</Amount></Reward>\n"), kEntry, kSlot),
         "^meta.xml:7: .*field 'Amount': 0 must be above 0"},
        {"dinosaur day without fallback",
         Document(Rewards("<Reward><Kind>DinoMode</Kind></Reward>\n"), kEntry, kSlot),
         "^meta.xml:7: .*field 'Fallback': missing"},
        {"six claim rewards", Document(Rewards().substr(Rewards().find('\n') + 1), kEntry, kSlot),
         "^meta.xml:3: DailyRewards: 6 rewards"},
        {"calendar prize the game lacks",
         Document(Rewards(), "<Entry><Reward>5</Reward><RewardType>Grenade</RewardType></Entry>\n", kSlot),
         "^meta.xml:13: .*field 'RewardType': 'Grenade' names nothing"},
        {"empty calendar", Document(Rewards(), "", kSlot), "^meta.xml:[0-9]+: Calendar: no entries"},
        {"wheel prize the game lacks",
         Document(Rewards(), kEntry, "<Slot><Angle>0</Angle><Type>Shield</Type><Reward>1</Reward></Slot>\n"),
         "^meta.xml:17: .*field 'Type': 'Shield' names nothing"},
        {"unknown picture",
         Document(Rewards(), kEntry, "<Slot><Angle>0</Angle><Reward>1</Reward><Icon>Moon</Icon></Slot>\n"),
         "^meta.xml:17: .*field 'Icon': 'Moon' is no picture"},
        {"two slots at one angle", Document(Rewards(), kEntry, kSlot + kSlot),
         "^meta.xml:18: Wheel slot 1 field 'Angle': slot 0 is already at that angle"},
        {"angle out of range",
         Document(Rewards(), kEntry, "<Slot><Angle>360</Angle><Reward>1</Reward></Slot>\n"),
         "^meta.xml:17: .*field 'Angle': must be at least 0 and below 360"},
        {"achievement MaxCount 0",
         Document(Rewards(), kEntry, kSlot,
                  "<Achievements>\n<Achievement><Title>Hunter</Title><MaxCount>0</MaxCount></Achievement>\n"
                  "</Achievements>\n"),
         "^meta.xml:20: Achievement 0 field 'MaxCount': 0 must be above 0"},
        {"statistic of no kind",
         Document(Rewards(), kEntry, kSlot,
                  "<Statistics>\n<Statistic><Type>Fish</Type></Statistic>\n</Statistics>\n"),
         "^meta.xml:20: .*field 'Type': 'Fish' is no kind of deed"},
        {"not XML", "<Meta><Wheel></Meta>", "^meta.xml:1: "},
    };
    for (const Case& c : cases) {
        MetaData m;
        std::string error;
        EXPECT_FALSE(ParseMetaData(c.xml, "meta.xml", m, error)) << c.what;
        // The pattern is tied to the start of the message by ^ but may leave its end open.
        EXPECT_TRUE(std::regex_search(error, std::regex(c.message))) << c.what << ": " << error;
        // The achievement and statistic cases fail after a valid wheel, so even a section that was
        // fine by itself must not reach the caller.
        EXPECT_TRUE(m.wheel.empty()) << c.what << ": nothing is kept from a refused file";
    }
    MetaData good;
    std::string error;
    // The document without a swapped piece has to pass, or the refusals above could have some
    // other cause. It has no `tail`, so achievements and statistics may be left out.
    EXPECT_TRUE(ParseMetaData(Document(Rewards(), kEntry, kSlot), "meta.xml", good, error)) << error;
}

}  // namespace
}  // namespace HX
